// An output stream whose bytes go to a report's destination, a flush at a time.
#pragma once

#include "ReportDestination.h"

#include <ostream>
#include <streambuf>
#include <string>

// The report formats write to a stream; each flush (std::endl after a tick line) hands what was
// written to the destination, so that ticks leave as they come.
class DestinationStream final : public std::ostream {
public:
    explicit DestinationStream(ReportDestination& destination);

private:
    class Buffer final : public std::streambuf {
    public:
        explicit Buffer(ReportDestination& destination) : destination_(destination) {}

    protected:
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* bytes, std::streamsize count) override;
        int sync() override;

    private:
        ReportDestination& destination_;
        std::string pending_;
    };

    Buffer buffer_;
};
