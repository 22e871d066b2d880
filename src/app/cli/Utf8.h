// UTF-8 read strictly: well-formed sequences, and what stands in for the bytes that are not.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// One step through a text: the code point at a position and the bytes it takes. An ill-formed sequence
// gives no code point and takes its longest start that could have begun a well-formed one (at least one
// byte), so that each such stretch becomes one replacement character.
struct Utf8Step {
    bool wellFormed = false;
    char32_t codePoint = 0;
    std::size_t length = 1;
};

Utf8Step DecodeUtf8(std::string_view text, std::size_t at);

// The text with each ill-formed stretch replaced by U+FFFD: always valid UTF-8.
std::string ValidUtf8(std::string_view text);
