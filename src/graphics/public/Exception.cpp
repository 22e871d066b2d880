// The failure texts' substitution and the report's final period.
#include "Exception.h"

std::string Format(const char* pattern, std::initializer_list<std::string> arguments)
{
    std::string result;
    auto next = arguments.begin();
    for (const char* p = pattern; *p != '\0'; ++p) {
        if (p[0] == '%' && p[1] == 's' && next != arguments.end()) {
            result += *next++;
            ++p;
        } else {
            result += *p;
        }
    }
    return result;
}

bool TakesReportPeriod(std::string_view message) noexcept
{
    // ASCII only, whatever locale the toolkit has set.
    const char last = message.empty() ? '\0' : message.back();
    return (last >= '0' && last <= '9') || (last >= 'A' && last <= 'Z') || (last >= 'a' && last <= 'z');
}

std::string ReportText(const std::string& message)
{
    return TakesReportPeriod(message) ? message + "." : message;
}
