// Outside text in the program's output: JSON strings that a strict UTF-8 decoder always accepts, and
// error lines that stay one line, cannot drive a terminal and do not grow with a huge argument.
#include "ErrorLine.h"
#include "JsonText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One row of a table: the name is printed when the row fails, text goes in and expected must come
// out byte for byte. The strings are std::string so that a row can be built from repeated letters
// and joined pieces.
struct TextCase {
    const char* name;
    std::string text;
    std::string expected;
};

TEST(OutsideText, JsonStringsAreValidUtf8)
{
    // U+FFFD as its three UTF-8 bytes.
    const std::string replacement = "\xEF\xBF\xBD";
    // A byte that cannot begin or continue a character gets a replacement of its own, while a
    // valid beginning that breaks off gets one for all its bytes. After E0 the next byte must be
    // A0 to BF, so E0 80 AF fails at once and gives three; E2 82 is a good start of a three-byte
    // form, so it gives one. The literal before "A" is split because the hex escape would
    // otherwise take the letter as a digit.
    const TextCase cases[] = {
        {"plain", "Cannot open file blu.bmp.", "\"Cannot open file blu.bmp.\""},
        {"quote and backslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
        {"control characters", "a\nb\tc\x01", "\"a\\nb\\tc\\u0001\""},
        {"two, three and four bytes kept", "\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
         "\"\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\""},
        {"a byte that starts nothing", "/nowhere-\xFF", "\"/nowhere-" + replacement + "\""},
        {"a lone continuation byte", "a\x80z", "\"a" + replacement + "z\""},
        {"an overlong slash", "\xC0\xAF", "\"" + replacement + replacement + "\""},
        {"an overlong three-byte form", "\xE0\x80\xAF", "\"" + replacement + replacement + replacement + "\""},
        {"a surrogate", "\xED\xA0\x80", "\"" + replacement + replacement + replacement + "\""},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "\"" + replacement +
                                                  replacement + replacement + replacement + "\""},
        {"the last code point", "\xF4\x8F\xBF\xBF", "\"\xF4\x8F\xBF\xBF\""},
        {"cut short at the end: one replacement", "x\xE2\x82", "\"x" + replacement + "\""},
        {"cut short before a letter: the letter stays", "\xE2\x82" "A", "\"" + replacement + "A\""},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(JsonString(c.text), c.expected) << c.name;
}

TEST(OutsideText, ErrorLinesAreOneSafeLine)
{
    const TextCase cases[] = {
        {"plain", "Cannot open file blu.bmp.", "framolux: Cannot open file blu.bmp.\n"},
        {"a newline stays in the line", "bad value '5\nsecond line'", "framolux: bad value '5\\nsecond line'\n"},
        {"tab and carriage return", "a\tb\rc", "framolux: a\\tb\\rc\n"},
        {"a terminal escape", "\x1B[31mred", "framolux: \\x1b[31mred\n"},
        {"delete", "a\x7F", "framolux: a\\x7f\n"},
        {"a C1 control in UTF-8", "a\xC2\x9B" "2J", "framolux: a\\u009b2J\n"},
        {"a byte that is not UTF-8", "/nowhere-\xFF", "framolux: /nowhere-\\xff\n"},
        {"letters of any script stay", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC", "framolux: \xC3\xA9t\xC3\xA9 \xE2\x82\xAC\n"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(ErrorLine(c.text), c.expected) << c.name;
}

TEST(OutsideText, LongArgumentsAreCutAndSaySo)
{
    // The limit is inclusive. The expected messages spell out 200 and 199, so a new
    // kQuotedArgumentBytes means new rows too. In the last row the text has 199 + 3 + 10 = 212
    // bytes, and a cut at 200 would leave the lone first byte of the sign.
    const TextCase cases[] = {
        {"short: whole", "huge", "'huge'"},
        {"exactly the limit: whole", std::string(kQuotedArgumentBytes, 'a'),
         "'" + std::string(kQuotedArgumentBytes, 'a') + "'"},
        {"131071 bytes", std::string(131071, 'a'),
         "'" + std::string(kQuotedArgumentBytes, 'a') + "' (cut after 200 of its 131071 bytes)"},
        // 199 letters, then a euro sign across the cut: the whole sign goes.
        {"never inside a character", std::string(199, 'a') + "\xE2\x82\xAC" + std::string(10, 'b'),
         "'" + std::string(199, 'a') + "' (cut after 199 of its 212 bytes)"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(Quoted(c.text), c.expected) << c.name;
}

} // namespace
