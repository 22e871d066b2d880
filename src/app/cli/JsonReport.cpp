// The results as one JSON object per run, written when the run ends; a suite's cases and their runs in
// arrays of objects.
#include "JsonText.h"
#include "ReportWriter.h"

#include <span>
#include <string_view>

namespace {

class JsonReport final : public ReportWriter {
public:
    explicit JsonReport(std::ostream& out) : out_(out) {}

    // The ticks are part of the one object, so they wait for its end.
    void Tick(std::size_t, std::int64_t) override {}
    void RunEnded(const RunReport&) override {}

    void Finish(const RunReport& report) override
    {
        out_ << "{\n";
        Fields(SummaryFields(report), "  ");
        out_ << "  \"cases\": ";
        if (report.cases.empty())
            out_ << "null";
        else
            Cases(report);
        out_ << ",\n  \"ticks\": ";
        Ticks(report.ticks);
        out_ << "\n}" << std::endl;
    }

private:
    // Each field on a line of its own, followed by a comma: an object's last member comes after them.
    void Fields(const std::vector<ReportField>& fields, std::string_view indent)
    {
        for (const ReportField& field : fields) {
            out_ << indent << "\"" << field.name << "\": ";
            if (!field.value)
                out_ << "null";
            else
                out_ << (field.text ? JsonString(*field.value) : *field.value);
            out_ << ",\n";
        }
    }

    void Ticks(std::span<const std::int64_t> ticks)
    {
        out_ << "[";
        for (std::size_t i = 0; i < ticks.size(); ++i)
            out_ << (i == 0 ? "" : ", ") << ticks[i];
        out_ << "]";
    }

    void Cases(const RunReport& report)
    {
        out_ << "[";
        for (std::size_t i = 0; i < report.cases.size(); ++i) {
            out_ << (i == 0 ? "\n" : ",\n") << "    {\n";
            Fields(CaseFields(report, i), "      ");
            out_ << "      \"runs\": [";
            bool first = true;
            for (const CaseRun& run : report.runs) {
                if (run.caseIndex != i)
                    continue;
                out_ << (first ? "\n" : ",\n") << "        {\n";
                first = false;
                Fields(CaseRunFields(report, run), "          ");
                out_ << "          \"ticks\": ";
                Ticks(run.ticks);
                out_ << "\n        }";
            }
            out_ << (first ? "]" : "\n      ]") << "\n    }";
        }
        out_ << "\n  ]";
    }

    std::ostream& out_;
};

} // namespace

std::unique_ptr<ReportWriter> MakeJsonReport(std::ostream& out)
{
    return std::make_unique<JsonReport>(out);
}
