// The program's lines on the standard error: one line each, whatever outside text they carry.
#pragma once

#include <string>
#include <string_view>

// "framolux: MESSAGE\n", with control characters and bytes that are not UTF-8 written as escapes
// (\n, \t, \x1b ...), so that a message can neither break the line nor drive the terminal.
std::string ErrorLine(std::string_view message);

// Writes ErrorLine(message) on the standard error; where memory has run out for the line, the line of
// SayOutOfMemory instead.
void SayError(std::string_view message);
// "framolux: Out of memory." on the standard error, written without allocating.
void SayOutOfMemory() noexcept;

// An argument between single quotes for such a line; past kQuotedArgumentBytes it is cut (at a
// character's start) and the line says so, with the argument's whole length.
inline constexpr std::size_t kQuotedArgumentBytes = 200;
std::string Quoted(std::string_view argument);
