// Text as a JSON string: quoted, escaped and always valid UTF-8.
#pragma once

#include <string>
#include <string_view>

// The text between double quotes, with quotes, backslashes and control characters escaped and every
// ill-formed UTF-8 stretch written as U+FFFD, so that a strict parser reads every report.
std::string JsonString(std::string_view text);
