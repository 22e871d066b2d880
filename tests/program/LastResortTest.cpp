// Memory that runs out and stays out: when even the failure report cannot be made, one line in the
// program's words goes to the standard error stream and the program ends with exit code 1.
#include "AllocationHook.h"
#include "Dispatch.h"
#include "Exception.h"
#include "ProgramFixture.h"

#include <functional>
#include <ostream>
#include <new>

namespace {

struct LastResortCase {
    const char* name;
    // Fails after making every allocation of its thread fail, for good.
    std::function<void()> failure;
};

void PrintTo(const LastResortCase& row, std::ostream* out)
{
    *out << row.name;
}

class LastResortTest : public ProgramTest, public testing::WithParamInterface<LastResortCase> {};

// The failure is made while memory lasts: its copy when thrown costs no allocation.
template <typename Failure>
[[noreturn]] void FailForGood(const Failure& failure)
{
    static const FailingAllocations forGood(1);
    throw failure;
}

[[noreturn]] void FailToOpenAPicture()
{
    FailForGood(Exception("Cannot open file blu.bmp"));
}

[[noreturn]] void RunOutOfMemory()
{
    FailForGood(std::bad_alloc());
}

TEST_P(LastResortTest, SaysOutOfMemoryAndExitsWithOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    StartProgram();
    EXPECT_EXIT(GetParam().failure(), testing::ExitedWithCode(1), "(^|\n)Application Error: Out of memory\\.\n$");
}

INSTANTIATE_TEST_SUITE_P(
    Table, LastResortTest,
    testing::Values(LastResortCase{"HandlerFailureWhoseBoxRunsOut", [] { Dispatch(FailToOpenAPicture); }},
                    LastResortCase{"HandlerOutOfMemory", [] { Dispatch(RunOutOfMemory); }},
                    LastResortCase{"StartUpFailureWhoseBoxRunsOut", [] { Application->Execute(FailToOpenAPicture); }},
                    LastResortCase{"StartUpOutOfMemory", [] { Application->Execute(RunOutOfMemory); }}),
    [](const testing::TestParamInfo<LastResortCase>& row) { return std::string(row.param.name); });

} // namespace
