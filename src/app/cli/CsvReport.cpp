// The results as CSV in UTF-8: one header, a row per tick as it comes, a summary row at the end.
#include "ReportWriter.h"
#include "Utf8.h"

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

class CsvReport final : public ReportWriter {
public:
    explicit CsvReport(std::ostream& out) : out_(out)
    {
        // The summary's columns follow the tick's, so every row has the same fields.
        const std::vector<SummaryField> columns = SummaryFields(RunReport{});
        out_ << "record,tick,tick_fps";
        for (const SummaryField& field : columns)
            out_ << "," << field.name;
        out_ << std::endl;
        summaryColumns_ = columns.size();
    }

    void Tick(std::size_t index, std::int64_t figure) override
    {
        out_ << "tick," << index << "," << figure << std::string(summaryColumns_, ',') << std::endl;
    }

    void Finish(const RunReport& report) override
    {
        out_ << "summary,,";
        for (const SummaryField& field : SummaryFields(report))
            out_ << "," << (field.value ? CsvField(*field.value) : std::string());
        out_ << std::endl;
    }

private:
    std::ostream& out_;
    std::size_t summaryColumns_ = 0;
};

} // namespace

std::unique_ptr<ReportWriter> MakeCsvReport(std::ostream& out)
{
    return std::make_unique<CsvReport>(out);
}
