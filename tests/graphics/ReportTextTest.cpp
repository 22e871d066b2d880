// The failure report's wording: a period only after a final letter or digit.
#include "Exception.h"

#include <gtest/gtest.h>

// Runs ReportText over a table of messages and compares each result whole, so a message that gains
// no period must come back unchanged.
TEST(ReportText, AddsAPeriodOnlyAfterALetterOrDigit)
{
    const struct {
        const char* message;
        const char* shown;
    } rows[] = {
        {"Stream read error", "Stream read error."},
        {"Cannot open file figlo2.bmp", "Cannot open file figlo2.bmp."},
        {"Cannot open file 7", "Cannot open file 7."},
        {"Already ends.", "Already ends."},
        {"Cannot open file a.bmp ", "Cannot open file a.bmp "},
        {"Cannot open file caf\xC3\xA9", "Cannot open file caf\xC3\xA9"},
        {"", ""},
    };
    // The quotes in the failure text make a trailing space or an empty message visible.
    for (const auto& row : rows)
        EXPECT_EQ(ReportText(row.message), row.shown) << '"' << row.message << '"';
}
