/*
 * Replaces a whole file with the given bytes, turning any stream failure into an exception.
 */
#include "FileBytes.h"

#include <fstream>
#include <stdexcept>

void WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closing flushes, so the check also catches late errors.
    file.close();
    if (!file)
        throw std::runtime_error("cannot write " + path);
}
