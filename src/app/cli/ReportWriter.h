// The results in one of three formats: ticks as they come where the format allows, then the summary.
#pragma once

#include "CommandLine.h"
#include "RunReport.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

class ReportWriter {
public:
    virtual ~ReportWriter() = default;
    // One timer tick's figure, the caption's; index counts from 1.
    virtual void Tick(std::size_t index, std::int64_t figure) = 0;
    // A run of a suite's case has ended: report.runs.back().
    virtual void RunEnded(const RunReport& report) = 0;
    // The end of the run: the summary, or the failure that ended it.
    virtual void Finish(const RunReport& report) = 0;
};

// Text for people: a line per tick, then a line per summary figure.
std::unique_ptr<ReportWriter> MakeTextReport(std::ostream& out);
// One JSON object per run, written at its end, its ticks in an array.
std::unique_ptr<ReportWriter> MakeJsonReport(std::ostream& out);
// CSV: a header, a row per tick as it comes, a summary row.
std::unique_ptr<ReportWriter> MakeCsvReport(std::ostream& out);

std::unique_ptr<ReportWriter> MakeReportWriter(ReportFormat format, std::ostream& out);

// One figure of a record (the summary, a suite's case, a run of it) as JSON and CSV share it: no value
// is JSON's null and CSV's empty field.
struct ReportField {
    const char* name;
    std::optional<std::string> value;
    bool text; // a string (quoted in JSON), not a number or a truth value
};

// The summary's figures in their order; docs/reports.md documents each.
std::vector<ReportField> SummaryFields(const RunReport& report);
// The figures of one run of a suite's case (the ticks apart), in their order.
std::vector<ReportField> CaseRunFields(const RunReport& report, const CaseRun& run);
// The figures of a suite's case over its runs (the runs apart), in their order.
std::vector<ReportField> CaseFields(const RunReport& report, std::size_t caseIndex);

// The version of the reports' fields: raised when a field changes its meaning or goes.
constexpr int kReportSchemaVersion = 1;

// A number with that many digits after the point, as every format writes it.
std::string Fixed(double value, int digits);
// The validation's outcome in a word: "ok", "mismatch", "impossible".
const char* ValidationWord(ValidationOutcome outcome);
