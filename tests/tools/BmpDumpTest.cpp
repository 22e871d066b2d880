// bmpdump's output and exit codes: a picture, a missing file, a file the reader refuses, a bad command line.
#include "BmpBuilder.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

namespace {

std::string FileText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct DumpRun {
    int status = -1; // the exit code; -1 when it did not exit
    std::string out;
    std::string error;
};

// Runs bmpdump in the current folder with these arguments, split by the shell.
DumpRun Dump(const std::string& arguments)
{
    const std::string command = std::string("'") + BMPDUMP_PATH + "' " + arguments + " >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, FileText("out.txt"), FileText("err.txt")};
}

struct DumpCase {
    std::string name;
    std::string arguments;
    int status;
    std::string out;
    std::string report;               // the first line of the error output
    std::optional<std::string> reason; // text in the second line; none: no second line
};

// red.bmp: 1 by 1, 24 bits, one red pixel padded to four bytes; ba.bmp: the same signed "BA".
class BmpDumpFolder : public testing::Test {
protected:
    void SetUp() override
    {
        BmpBuilder red{.pixels = {0, 0, 255, 0}};
        WriteFile("red.bmp", red.Build());
        red.signature[1] = 'A';
        WriteFile("ba.bmp", red.Build());
    }

    ScratchFolder folder_{"bmpdump"};
};

class BmpDumpTest : public BmpDumpFolder, public testing::WithParamInterface<DumpCase> {};

TEST_P(BmpDumpTest, ExitsWithItsCodeAndSaysWhatItFound)
{
    const DumpCase& c = GetParam();
    const DumpRun run = Dump(c.arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
    std::istringstream lines(run.error);
    std::string report, reason, more;
    std::getline(lines, report);
    const bool hasReason = bool(std::getline(lines, reason));
    EXPECT_EQ(report, c.report) << run.error;
    EXPECT_EQ(hasReason, c.reason.has_value()) << run.error;
    if (c.reason) {
        EXPECT_NE(reason.find(*c.reason), std::string::npos) << run.error;
        EXPECT_FALSE(reason.empty()) << "the reason line is empty";
    }
    EXPECT_FALSE(std::getline(lines, more)) << run.error;
}

constexpr const char* kUsage = "usage: bmpdump FILE [--ppm OUT]";

INSTANTIATE_TEST_SUITE_P(
    Table, BmpDumpTest,
    testing::Values(DumpCase{"Picture", "red.bmp", 0, "1x1\n", "", std::nullopt},
                    DumpCase{"MissingFile", "missing.bmp", 1, "", "Cannot open file missing.bmp.", ""},
                    DumpCase{"RefusedFile", "ba.bmp", 1, "", "Bitmap image is not valid.", "\"BM\""},
                    DumpCase{"NoArguments", "", 2, "", kUsage, std::nullopt},
                    DumpCase{"PpmWithoutFile", "red.bmp --ppm", 2, "", kUsage, std::nullopt},
                    DumpCase{"UnknownOption", "red.bmp --png out", 2, "", kUsage, std::nullopt},
                    DumpCase{"FourArguments", "a b c d", 2, "", kUsage, std::nullopt}),
    [](const testing::TestParamInfo<DumpCase>& row) { return row.param.name; });

TEST_F(BmpDumpFolder, PpmHoldsThePicturesPixels)
{
    const DumpRun run = Dump("red.bmp --ppm red.ppm");
    ASSERT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(run.out, "1x1\n");
    EXPECT_EQ(FileText("red.ppm"), std::string("P6\n1 1\n255\n\xff\0\0", 14));
}

} // namespace
