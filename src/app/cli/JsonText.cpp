// JSON strings from outside text, which may hold any bytes: a file name, a message of the system.
#include "JsonText.h"

#include "Utf8.h"

std::string JsonString(std::string_view text)
{
    std::string quoted = "\"";
    for (const char c : ValidUtf8(text)) {
        switch (c) {
        case '"': quoted += "\\\""; break;
        case '\\': quoted += "\\\\"; break;
        case '\n': quoted += "\\n"; break;
        case '\t': quoted += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                constexpr char hex[] = "0123456789abcdef";
                quoted += "\\u00";
                quoted += hex[(c >> 4) & 0xF];
                quoted += hex[c & 0xF];
            } else {
                quoted += c;
            }
        }
    }
    return quoted + "\"";
}
