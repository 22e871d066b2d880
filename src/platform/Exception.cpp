/*
 * Fills a text pattern in a single pass, so a %s inside an argument stays as text.
 */
#include "Exception.h"

std::string Format(const char* pattern, std::initializer_list<std::string> arguments)
{
    std::string result;
    auto next = arguments.begin();
    for (const char* p = pattern; *p != '\0'; ++p) {
        // With no argument left, %s is copied literally.
        if (p[0] == '%' && p[1] == 's' && next != arguments.end()) {
            result += *next++;
            ++p;
        } else {
            result += *p;
        }
    }
    return result;
}
