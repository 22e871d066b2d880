// Where a report goes: a regular file is replaced whole and only at the end, a failure leaves the old
// report in place with no trace, and each kind of failure gives its one line.
#include "ReportDestination.h"

#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <sys/stat.h>

namespace {

// A file that cannot be opened reads as "", so an empty result does not tell a missing file from
// an empty one.
std::string Contents(const std::string& name)
{
    std::ostringstream text;
    text << std::ifstream(name).rdbuf();
    return text.str();
}

void Write(const std::string& name, const std::string& text)
{
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the caller's next step.
    std::ofstream(name) << text;
}

// The folder's entries: a report left half-written beside its target would show here.
std::size_t Entries()
{
    std::size_t count = 0;
    // Counts in the current folder, where the tests' relative names land too; that is why each
    // test that counts makes its ScratchFolder first.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("."))
        ++count;
    return count;
}

TEST(ReportDestination, ARegularFileIsReplacedWholeAtTheEnd)
{
    const ScratchFolder folder("report-destination");
    Write("report.json", "the previous report\n");
    // 0640 differs from the 0644 a new file gets under the common umask of 022, so permissions
    // that were not carried over would show at the end.
    chmod("report.json", 0640);
    const auto destination = ReportDestination::File("report.json");
    ASSERT_EQ(destination->Problem(), "");
    destination->Write("tick 1\n");
    destination->Write("tick 2\n");
    // A reader meanwhile finds the previous report, whole.
    EXPECT_EQ(Contents("report.json"), "the previous report\n");
    // Up to here the old text must still be readable under the name; the swap belongs to Close,
    // and a problem in it is asked for afterwards.
    destination->Close();
    EXPECT_EQ(destination->Problem(), "");
    EXPECT_EQ(Contents("report.json"), "tick 1\ntick 2\n");
    EXPECT_EQ(Entries(), 1u) << "the file written beside it is gone";
    struct stat file {};
    ASSERT_EQ(stat("report.json", &file), 0);
    // The mask drops the file type bits that st_mode also holds.
    EXPECT_EQ(file.st_mode & 0777, 0640u) << "the new report keeps the old one's permissions";
}

TEST(ReportDestination, AReportNeverClosedLeavesThePreviousOne)
{
    const ScratchFolder folder("report-destination");
    Write("report.json", "the previous report\n");
    {
        // The inner braces end the destination's life without a Close, so the checks below see
        // what its destructor leaves behind.
        const auto destination = ReportDestination::File("report.json");
        destination->Write("half a report");
    }
    EXPECT_EQ(Contents("report.json"), "the previous report\n");
    EXPECT_EQ(Entries(), 1u);
}

TEST(ReportDestination, ALinkIsFollowedToItsFile)
{
    const ScratchFolder folder("report-destination");
    Write("real.json", "old\n");
    std::filesystem::create_symlink("real.json", "link.json");
    const auto destination = ReportDestination::File("link.json");
    destination->Write("new\n");
    destination->Close();
    EXPECT_EQ(destination->Problem(), "");
    // Replacing the link itself would also make the new text readable as link.json, but would
    // leave real.json old; so both the link and its target are checked.
    EXPECT_TRUE(std::filesystem::is_symlink("link.json"));
    EXPECT_EQ(Contents("real.json"), "new\n");
}

// Each row fills one of the two messages and leaves the other empty, which tells when the failure
// is expected to show.
struct FailureCase {
    const char* name;
    std::string file;
    // The line at once, before anything is written; else the line at Close.
    std::string atOnce;
    std::string atClose;
};

TEST(ReportDestination, FailuresSayWhereAndWhy)
{
    const ScratchFolder folder("report-destination");
    // This folder is both the target of the second row and the one entry counted at the end.
    std::filesystem::create_directory("folder");
    // /dev/full opens like any device but refuses written data for lack of space, so its failure
    // cannot show before something is written out.
    const FailureCase cases[] = {
        {"a folder that does not exist", "nowhere/report.json",
         "cannot write the report to nowhere/report.json: No such file or directory", ""},
        {"a folder", "folder", "cannot write the report to folder: Is a directory", ""},
        {"a full device, opened only at the end", "/dev/full", "",
         "cannot write the report to /dev/full: No space left on device"},
    };
    for (const FailureCase& c : cases) {
        const auto destination = ReportDestination::File(c.file);
        EXPECT_EQ(destination->Problem(), c.atOnce) << c.name;
        // Write and Close are called even after a failure at once: they must be harmless then, and
        // the first message must outlast them.
        destination->Write("{}\n");
        destination->Close();
        EXPECT_EQ(destination->Problem(), c.atOnce.empty() ? c.atClose : c.atOnce) << c.name;
    }
    EXPECT_EQ(Entries(), 1u) << "nothing left behind";
}

TEST(ReportDestination, AStandardOutputClosedAtStartCannotTakeAReport)
{
    // The argument says whether the standard output was closed when the program started; if so,
    // the problem is there before any Write.
    EXPECT_EQ(ReportDestination::StandardOutput(true)->Problem(),
              "cannot write the report to the standard output: Bad file descriptor");
    EXPECT_EQ(ReportDestination::StandardOutput(false)->Problem(), "");
}

} // namespace
