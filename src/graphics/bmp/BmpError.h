// A file the picture reader refuses: the user's words and the precise defect.
#pragma once

#include "Exception.h"

#include <string>
#include <utility>

// Message() is one of the failure texts the user sees; Detail() names the defect precisely, for logs and
// for bmpdump.
class BmpError : public Exception {
public:
    BmpError(const std::string& message, std::string detail) : Exception(message), detail_(std::move(detail)) {}
    const std::string& Detail() const { return detail_; }

private:
    std::string detail_;
};
