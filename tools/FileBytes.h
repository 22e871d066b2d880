// Writing a generated file in one piece.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Replaces the file at path with bytes; throws std::runtime_error when it cannot be written.
void WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
