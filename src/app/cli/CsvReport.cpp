// The results as CSV in UTF-8: one header, a row per tick and per run of a suite's case as they come, a
// row per case and a summary row at the end. Every row has every column; a row's record says which of
// them it fills, and a figure that rows of several kinds have (frames, fps ...) shares one column.
#include "ReportWriter.h"
#include "Utf8.h"

#include <algorithm>

namespace {

std::string CsvField(const std::string& field)
{
    const std::string text = ValidUtf8(field);
    if (text.find_first_of(",\"\n\r") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// The column names in order: the tick's, the summary's, then those of the runs and cases that the
// summary has not.
std::vector<std::string> Columns()
{
    std::vector<std::string> columns{"record", "tick", "tick_fps"};
    RunReport suite;
    suite.cases = {BenchmarkCase{}};
    suite.runs = {CaseRun{}};
    for (const auto& fields :
         {SummaryFields(suite), CaseRunFields(suite, suite.runs.front()), CaseFields(suite, 0)})
        for (const ReportField& field : fields)
            if (std::find(columns.begin(), columns.end(), field.name) == columns.end())
                columns.emplace_back(field.name);
    return columns;
}

class CsvReport final : public ReportWriter {
public:
    explicit CsvReport(std::ostream& out) : out_(out), columns_(Columns())
    {
        for (std::size_t i = 0; i < columns_.size(); ++i)
            out_ << (i == 0 ? "" : ",") << columns_[i];
        out_ << std::endl;
    }

    void Tick(std::size_t index, std::int64_t figure) override
    {
        Row("tick", {{"tick", std::to_string(index), false}, {"tick_fps", std::to_string(figure), false}});
    }

    void RunEnded(const RunReport& report) override { Row("run", CaseRunFields(report, report.runs.back())); }

    void Finish(const RunReport& report) override
    {
        for (std::size_t i = 0; i < report.cases.size(); ++i)
            Row("case", CaseFields(report, i));
        Row("summary", SummaryFields(report));
    }

private:
    void Row(const char* record, const std::vector<ReportField>& fields)
    {
        std::vector<std::string> cells(columns_.size());
        cells[0] = record;
        for (const ReportField& field : fields) {
            const auto column = std::find(columns_.begin(), columns_.end(), field.name);
            if (column != columns_.end() && field.value)
                cells[std::size_t(column - columns_.begin())] = CsvField(*field.value);
        }
        for (std::size_t i = 0; i < cells.size(); ++i)
            out_ << (i == 0 ? "" : ",") << cells[i];
        out_ << std::endl;
    }

    std::ostream& out_;
    std::vector<std::string> columns_;
};

} // namespace

std::unique_ptr<ReportWriter> MakeCsvReport(std::ostream& out)
{
    return std::make_unique<CsvReport>(out);
}
