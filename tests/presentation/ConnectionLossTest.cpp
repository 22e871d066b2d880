// The end for a lost connection to the X server: one line, the program's exit handlers run, exit code 1,
// also when such a handler meets the lost connection again.
#include "ConnectionLoss.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace {

// What an unfinished run's report does at the exit, here with a mark of its own, before it touches the
// dead connection again.
void ReportAndMeetTheLossAgain()
{
    std::fputs("the report of the run so far\n", stderr);
    EndForLostConnection();
}

TEST(ConnectionLossDeathTest, OneLineThenTheExitHandlersThenExitCodeOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // A hang fails the test instead of holding it up.
            alarm(60);
            std::atexit(ReportAndMeetTheLossAgain);
            EndForLostConnection();
        },
        testing::ExitedWithCode(1),
        "^[a-z_]+: the connection to the X server was lost\nthe report of the run so far\n$");
}

} // namespace
