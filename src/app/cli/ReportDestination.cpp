// The three kinds of destination on the system's own calls, whose every failure is seen.
#include "ReportDestination.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kStandardOutputName = "the standard output";

class StandardOutputDestination final : public ReportDestination {
public:
    explicit StandardOutputDestination(bool closedAtStart, std::string what = "the report") :
        ReportDestination(kStandardOutputName, std::move(what))
    {
        if (closedAtStart)
            Fail(EBADF);
    }

    void Write(std::string_view bytes) override
    {
        if (!Failed() && !WriteAll(STDOUT_FILENO, bytes))
            Fail(errno);
    }

    // The descriptor is the program's and stays open: every write to it was checked as it went.
    void Close() override {}
};

// A regular file: written into a file beside it as the report comes, renamed over it at the end.
class ReplacedFile final : public ReportDestination {
public:
    ReplacedFile(const std::string& name, const std::filesystem::path& target) : ReportDestination(name)
    {
        target_ = std::filesystem::absolute(target);
        if (std::filesystem::is_directory(target_)) {
            Fail(EISDIR);
            return;
        }
        // A hidden name beside the target, on the same file system, so that the rename is atomic. Built
        // piece by piece: GCC 12 at -O3 takes "." + std::string(...) for an overlapping copy (-Wrestrict).
        std::string hidden(1, '.');
        hidden.append(target_.filename().string()).append(".XXXXXX");
        std::string pattern = (target_.parent_path() / hidden).string();
        descriptor_ = mkostemp(pattern.data(), O_CLOEXEC);
        if (descriptor_ < 0) {
            Fail(errno);
            return;
        }
        temporary_ = pattern;
        // The new report gets the old one's permissions, or those of a file made anew.
        struct stat old {};
        const mode_t umaskNow = umask(0);
        umask(umaskNow);
        const mode_t mode = stat(target_.c_str(), &old) == 0 ? old.st_mode & 07777 : 0666 & ~umaskNow;
        if (fchmod(descriptor_, mode) != 0)
            Fail(errno);
    }

    ~ReplacedFile() override
    {
        if (descriptor_ >= 0)
            close(descriptor_);
        if (!temporary_.empty())
            unlink(temporary_.c_str());
    }

    void Write(std::string_view bytes) override
    {
        if (!Failed() && !WriteAll(descriptor_, bytes))
            Fail(errno);
    }

    void Close() override
    {
        if (descriptor_ < 0)
            return;
        if (!Failed() && fsync(descriptor_) != 0)
            Fail(errno);
        if (close(descriptor_) != 0)
            Fail(errno);
        descriptor_ = -1;
        if (!Failed() && rename(temporary_.c_str(), target_.c_str()) != 0)
            Fail(errno);
        if (!Failed())
            temporary_.clear();
    }

private:
    std::filesystem::path target_;
    std::string temporary_; // removed unless renamed into place
    int descriptor_ = -1;
};

// A FIFO or a device: the report is held, and the file opened and written when it is whole.
class OpenedAtClose final : public ReportDestination {
public:
    OpenedAtClose(const std::string& name, std::filesystem::path path) :
        ReportDestination(name), path_(std::filesystem::absolute(path))
    {
        if (access(path_.c_str(), W_OK) != 0)
            Fail(errno);
    }

    void Write(std::string_view bytes) override { held_.append(bytes); }

    void Close() override
    {
        if (Failed() || closed_)
            return;
        closed_ = true;
        const int descriptor = open(path_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (descriptor < 0) {
            Fail(errno);
            return;
        }
        if (!WriteAll(descriptor, held_))
            Fail(errno);
        else
            AwaitReader(descriptor);
        if (close(descriptor) != 0)
            Fail(errno);
    }

private:
    // A pipe takes a whole report at once, and a reader that leaves before reading it all loses the rest
    // unseen: so the report counts as written once the pipe holds none of it, and as lost when the last
    // reader has gone first. Other files are done once written.
    void AwaitReader(int descriptor)
    {
        struct stat file {};
        if (fstat(descriptor, &file) != 0 || !S_ISFIFO(file.st_mode))
            return;
        constexpr int kPollMilliseconds = 10;
        int unread = 0;
        while (ioctl(descriptor, FIONREAD, &unread) == 0 && unread > 0) {
            pollfd reader{descriptor, 0, 0};
            if (poll(&reader, 1, kPollMilliseconds) > 0 && (reader.revents & POLLERR) != 0) {
                Fail(EPIPE);
                return;
            }
        }
    }

    std::filesystem::path path_;
    std::string held_;
    bool closed_ = false;
};

bool NamesADescriptorOrDevice(const std::string& name)
{
    return name.starts_with("/dev/");
}

} // namespace

void ReportDestination::Fail(int error)
{
    if (problem_.empty())
        problem_ = "cannot write " + what_ + " to " + name_ + ": " + std::strerror(error);
}

bool ReportDestination::WriteAll(int descriptor, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(std::size_t(written));
    }
    return true;
}

std::unique_ptr<ReportDestination> ReportDestination::StandardOutput(bool closedAtStart)
{
    return std::make_unique<StandardOutputDestination>(closedAtStart);
}

std::unique_ptr<ReportDestination> ReportDestination::File(const std::string& name)
{
    std::error_code error;
    // Through a symbolic link to the file it names, which is the one the report replaces.
    std::filesystem::path path = std::filesystem::weakly_canonical(name, error);
    if (error)
        path = name;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (NamesADescriptorOrDevice(name) || std::filesystem::is_fifo(status) ||
        std::filesystem::is_character_file(status) || std::filesystem::is_block_file(status) ||
        std::filesystem::is_socket(status))
        return std::make_unique<OpenedAtClose>(name, path);
    return std::make_unique<ReplacedFile>(name, path);
}

std::string WriteStandardOutput(std::string_view text, const std::string& what)
{
    StandardOutputDestination destination(false, what);
    destination.Write(text);
    destination.Close();
    return destination.Problem();
}
