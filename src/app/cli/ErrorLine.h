// The program's lines on the standard error: one line each, whatever outside text they carry.
#pragma once

#include <string>
#include <string_view>

// "framolux: MESSAGE\n", with control characters and bytes that are not UTF-8 written as escapes
// (\n, \t, \x1b ...), so that a message can neither break the line nor drive the terminal.
std::string ErrorLine(std::string_view message);

// Writes ErrorLine(message) on the standard error.
void SayError(std::string_view message);

// An argument between single quotes for such a line; past kQuotedArgumentBytes it is cut (at a
// character's start) and the line says so, with the argument's whole length.
inline constexpr std::size_t kQuotedArgumentBytes = 200;
std::string Quoted(std::string_view argument);
