// Outside text made safe for a terminal and a log: escaped, and cut where an argument is long.
#include "ErrorLine.h"

#include "Exception.h"
#include "Utf8.h"

#include <cstdio>
#include <iostream>
#include <new>

namespace {

void AppendEscape(std::string& line, char32_t value, bool unicode)
{
    constexpr char hex[] = "0123456789abcdef";
    line += unicode ? "\\u" : "\\x";
    for (int shift = unicode ? 12 : 4; shift >= 0; shift -= 4)
        line += hex[(value >> shift) & 0xFu];
}

} // namespace

std::string ErrorLine(std::string_view message)
{
    std::string line = "framolux: ";
    for (std::size_t at = 0; at < message.size();) {
        const Utf8Step step = DecodeUtf8(message, at);
        const char32_t c = step.codePoint;
        if (!step.wellFormed) {
            for (std::size_t i = 0; i < step.length; ++i)
                AppendEscape(line, static_cast<unsigned char>(message[at + i]), false);
        } else if (c == '\n') {
            line += "\\n";
        } else if (c == '\t') {
            line += "\\t";
        } else if (c == '\r') {
            line += "\\r";
        } else if (c < 0x20 || c == 0x7F) {
            AppendEscape(line, c, false);
        } else if (c >= 0x80 && c < 0xA0) {
            // The C1 controls: as harmful to a terminal as ESC.
            AppendEscape(line, c, true);
        } else {
            line.append(message.substr(at, step.length));
        }
        at += step.length;
    }
    return line + "\n";
}

void SayError(std::string_view message)
{
    try {
        std::cerr << ErrorLine(message) << std::flush;
    } catch (const std::bad_alloc&) {
        SayOutOfMemory();
    }
}

void SayOutOfMemory() noexcept
{
    std::fputs("framolux: ", stderr);
    std::fputs(FailureText::OutOfMemory, stderr);
    std::fputs(".\n", stderr);
    std::fflush(stderr);
}

std::string Quoted(std::string_view argument)
{
    std::size_t kept = argument.size();
    if (kept > kQuotedArgumentBytes) {
        kept = kQuotedArgumentBytes;
        // Back to the start of the character that the cut would split (a character has at most three
        // bytes after its first).
        for (int back = 0; back < 3 && (static_cast<unsigned char>(argument[kept]) & 0xC0u) == 0x80u; ++back)
            --kept;
    }
    // Appended piece by piece: GCC 12 at -O3 takes "'" + std::string(...) for an overlapping copy
    // (-Wrestrict, a false alarm that warnings as errors would turn into a failed release build).
    std::string quoted(1, '\'');
    quoted.append(argument.substr(0, kept));
    quoted += '\'';
    if (kept < argument.size())
        quoted.append(" (cut after ").append(std::to_string(kept)).append(" of its ")
            .append(std::to_string(argument.size())).append(" bytes)");
    return quoted;
}
