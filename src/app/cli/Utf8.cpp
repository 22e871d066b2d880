// A strict UTF-8 decoder: no overlong forms, no surrogates, nothing above U+10FFFF.
#include "Utf8.h"

namespace {

bool Continuation(unsigned char byte)
{
    return (byte & 0xC0u) == 0x80u;
}

} // namespace

// The caller must pass a position inside the text: the lead byte is read with no bounds check.
Utf8Step DecodeUtf8(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80u)
        return {true, lead, 1};
    std::size_t length = 0;
    char32_t codePoint = 0;
    // The second byte's range rules out overlong forms, surrogates and code points past U+10FFFF.
    unsigned char lowest = 0x80u, highest = 0xBFu;
    // C0 and C1 are left out because they could only begin overlong forms of ASCII.
    if (lead >= 0xC2u && lead <= 0xDFu) {
        length = 2;
        codePoint = lead & 0x1Fu;
    } else if (lead >= 0xE0u && lead <= 0xEFu) {
        length = 3;
        codePoint = lead & 0x0Fu;
        lowest = lead == 0xE0u ? 0xA0u : 0x80u;
        highest = lead == 0xEDu ? 0x9Fu : 0xBFu;
    } else if (lead >= 0xF0u && lead <= 0xF4u) {
        length = 4;
        codePoint = lead & 0x07u;
        lowest = lead == 0xF0u ? 0x90u : 0x80u;
        highest = lead == 0xF4u ? 0x8Fu : 0xBFu;
    } else {
        // The default step is ill-formed with length 1, so a stray continuation byte is passed
        // over alone.
        return {};
    }
    for (std::size_t i = 1; i < length; ++i) {
        // The size test comes first, so a sequence cut off by the text's end is never read beyond
        // it.
        const bool inRange = at + i < text.size() && (i == 1 ? byte(i) >= lowest && byte(i) <= highest
                                                              : Continuation(byte(i)));
        // The byte that breaks the sequence is not consumed: E2 82 41 gives length 2, and 41 is
        // decoded next.
        if (!inRange)
            return {false, 0, i};
        // E2 82 AC builds up as 0x2, 0x82, 0x20AC.
        codePoint = (codePoint << 6) | (byte(i) & 0x3Fu);
    }
    return {true, codePoint, length};
}

std::string ValidUtf8(std::string_view text)
{
    std::string valid;
    valid.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Step step = DecodeUtf8(text, at);
        if (step.wellFormed)
            valid.append(text.substr(at, step.length));
        else
            valid.append("\xEF\xBF\xBD");
        // Length is at least 1 even on failure, so the loop ends.
        at += step.length;
    }
    return valid;
}
