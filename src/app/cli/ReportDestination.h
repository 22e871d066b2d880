// Where a report goes, with every write and the close checked: the standard output, a regular file
// replaced whole at the end, or a FIFO or device opened only when the report is written.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

class ReportDestination {
public:
    virtual ~ReportDestination() = default;

    // The standard output. Where it was closed when the program started it is /dev/null now, and the
    // report could reach no one: Problem says so at once.
    static std::unique_ptr<ReportDestination> StandardOutput(bool closedAtStart);
    // The file NAME, relative to the current folder now:
    // - a regular file, or none yet: the report goes into a new file beside it, renamed over it at
    //   Close, so that a reader sees the previous report or this one, whole, never a mix or nothing;
    // - a FIFO, a device or a name under /dev/ (/dev/stdout, /dev/fd/3): the report is kept until Close,
    //   which opens it then, so that a FIFO waits for its reader only when there is something to read.
    static std::unique_ptr<ReportDestination> File(const std::string& name);

    // Appends bytes; after the first failure nothing more is written.
    virtual void Write(std::string_view bytes) = 0;
    // Puts the report in place and closes; a regular file left by a failure keeps the previous report.
    virtual void Close() = 0;
    // The first failure, as one line: "cannot write the report to NAME: REASON"; empty while none.
    const std::string& Problem() const { return problem_; }

protected:
    // what: the words for what is written, "the report" unless another text is.
    explicit ReportDestination(std::string name, std::string what = "the report") :
        name_(std::move(name)), what_(std::move(what))
    {
    }
    // Records the failure of errno's kind, unless an earlier one is recorded.
    void Fail(int error);
    bool Failed() const { return !problem_.empty(); }
    // Writes the bytes whole to the descriptor, going on after short writes and interruptions.
    bool WriteAll(int descriptor, std::string_view bytes);

private:
    std::string name_;
    std::string what_;
    std::string problem_;
};

// Writes text on the standard output, whole; returns the failure's line, empty when it went out. what:
// the words for the text ("the usage").
std::string WriteStandardOutput(std::string_view text, const std::string& what);
