// The end where the toolkit cannot go on: one line, the program's exit handlers run and learn why, exit
// code 1, also when such a handler meets the same trouble again.
#include "ToolkitEnd.h"

#include <gtest/gtest.h>

#include <QtGlobal>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>

#include <unistd.h>

namespace {

struct EndCase {
    const char* name;
    std::function<void()> trouble;
    // The whole standard error: the line, then what the exit handler said.
    const char* said;
};

void PrintTo(const EndCase& row, std::ostream* out)
{
    *out << row.name;
}

class ToolkitEndDeathTest : public testing::TestWithParam<EndCase> {};

// What an unfinished run's report does at the exit: it says why the program ended, then meets the
// trouble again (the dead connection, say).
void ReportAndMeetTheTroubleAgain()
{
    const char* reason = ToolkitEndReason();
    std::fprintf(stderr, "report: %s\n", reason != nullptr ? reason : "none");
    EndForLostConnection();
}

TEST_P(ToolkitEndDeathTest, OneLineThenTheExitHandlersThenExitCodeOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // A hang fails the test instead of holding it up.
            alarm(60);
            EndOnHopelessToolkitWarnings();
            std::atexit(ReportAndMeetTheTroubleAgain);
            GetParam().trouble();
            std::fputs("the program went on\n", stderr);
            std::_Exit(0);
        },
        testing::ExitedWithCode(1), GetParam().said);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ToolkitEndDeathTest,
    testing::Values(
        EndCase{"LostConnection", [] { EndForLostConnection(); },
                "^[a-z_]+: the connection to the X server was lost\nreport: the connection to the display was lost\n$"},
        EndCase{"ToolkitWarnsOfTheBrokenConnection", [] { qWarning("The X11 connection broke (error 1). Did the X11 server die?"); },
                "^[a-z_]+: the connection to the X server was lost\nreport: the connection to the display was lost\n$"},
        EndCase{"ToolkitCannotStartAThread",
                [] {
                    errno = EAGAIN;
                    qErrnoWarning("QThread::start: Thread creation error");
                },
                "^[a-z_]+: Out of system resources\\.\nreport: the toolkit could not start a thread: out of system "
                "resources\n$"}),
    [](const testing::TestParamInfo<EndCase>& row) { return std::string(row.param.name); });

// Any other warning goes on to the toolkit's own handling, and the program goes on.
TEST(ToolkitEnd, OtherWarningsLeaveTheProgramRunning)
{
    EndOnHopelessToolkitWarnings();
    qWarning("QThread::start: something else went wrong");
    EXPECT_EQ(ToolkitEndReason(), nullptr);
}

} // namespace
