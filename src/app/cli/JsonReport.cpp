// The results as one JSON object per run, written when the run ends.
#include "ReportWriter.h"

namespace {

std::string JsonString(const std::string& text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        switch (c) {
        case '"': quoted += "\\\""; break;
        case '\\': quoted += "\\\\"; break;
        case '\n': quoted += "\\n"; break;
        case '\t': quoted += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                constexpr char hex[] = "0123456789abcdef";
                quoted += "\\u00";
                quoted += hex[(c >> 4) & 0xF];
                quoted += hex[c & 0xF];
            } else {
                quoted += c;
            }
        }
    }
    return quoted + "\"";
}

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
