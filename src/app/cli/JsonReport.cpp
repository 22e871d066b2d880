// The results as one JSON object per run, written when the run ends.
#include "JsonText.h"
#include "ReportWriter.h"

namespace {

class JsonReport final : public ReportWriter {
public:
    explicit JsonReport(std::ostream& out) : out_(out) {}

    // The ticks are part of the one object, so they wait for its end.
    void Tick(std::size_t, std::int64_t) override {}

    void Finish(const RunReport& report) override
    {
        out_ << "{\n";
        for (const SummaryField& field : SummaryFields(report)) {
            out_ << "  \"" << field.name << "\": ";
            if (!field.value)
                out_ << "null";
            else
                out_ << (field.text ? JsonString(*field.value) : *field.value);
            out_ << ",\n";
        }
        out_ << "  \"ticks\": [";
        for (std::size_t i = 0; i < report.ticks.size(); ++i)
            out_ << (i == 0 ? "" : ", ") << report.ticks[i];
        out_ << "]\n}" << std::endl;
    }

private:
    std::ostream& out_;
};

} // namespace

std::unique_ptr<ReportWriter> MakeJsonReport(std::ostream& out)
{
    return std::make_unique<JsonReport>(out);
}
