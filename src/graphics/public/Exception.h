// The platform's failure: a message in the user's words, reported by the application's failure report.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}

    std::string Message() const { return what(); }
};

// The texts of the failures that the platform raises.
namespace FailureText {
inline constexpr const char* CannotOpenFile = "Cannot open file %s";
inline constexpr const char* StreamReadError = "Stream read error";
inline constexpr const char* InvalidBitmap = "Bitmap image is not valid";
inline constexpr const char* OutOfMemory = "Out of memory";
inline constexpr const char* OutOfResources = "Out of system resources";
inline constexpr const char* NotEnoughTimers = "Not enough timers available";
inline constexpr const char* ErrorReading = "Error reading %s%s%s: %s";
// The window system keeps the window's pixels, so what would show under the keyed ones is not at hand.
inline constexpr const char* KeyedDrawOnWindow = "A transparent picture cannot be drawn on a window";
} // namespace FailureText

// printf-style substitution of %s placeholders, left to right; nothing else is interpreted.
std::string Format(const char* pattern, std::initializer_list<std::string> arguments);

// The text the failure report shows for a message: a period is added after a final letter or digit.
std::string ReportText(const std::string& message);
// Whether ReportText adds the period; for a report that must not allocate.
bool TakesReportPeriod(std::string_view message) noexcept;
