// The results for people: a line per tick, then the summary, a figure per line.
#include "ReportWriter.h"

namespace {

constexpr const char* kUnknown = "unknown";

std::string Known(const std::optional<double>& value, int digits, const char* unit = "")
{
    return value ? Fixed(*value, digits) + unit : kUnknown;
}

class TextReport final : public ReportWriter {
public:
    explicit TextReport(std::ostream& out) : out_(out) {}

    void Tick(std::size_t index, std::int64_t figure) override
    {
        out_ << "tick " << index << ": " << figure << " FPS" << std::endl;
    }

    void Finish(const RunReport& report) override
    {
        if (report.failure)
            out_ << "failure: " << *report.failure << "\n";
        const TickStatistics ticks = SummarizeTicks(report.MeasuredTicks());
        out_ << "frames: " << report.frames << "\n"
             << "elapsed: " << Known(report.elapsedSeconds, 6, " s") << "\n"
             << "fps: " << Known(report.FramesPerSecond(), 1) << "\n"
             << "ticks: " << ticks.count;
        if (ticks.count > 0)
            out_ << " (median " << Fixed(*ticks.median, 1) << ", min " << *ticks.min << ", max " << *ticks.max
                 << ", 5th percentile " << *ticks.percentile5 << ")";
        out_ << "\n"
             << "cpu: user " << Fixed(report.cpuUserSeconds, 3) << " s, system " << Fixed(report.cpuSystemSeconds, 3)
             << " s\n"
             << "sprite: " << report.sprite.value_or(kUnknown) << ", "
             << (report.keyed ? *report.keyed ? "keyed" : "opaque" : kUnknown) << "\n"
             << "batch: " << report.batch << "\n"
             << "presentation: " << report.presentation.value_or(kUnknown) << "\n";
        if (const auto& screen = report.screen)
            out_ << "window system: " << screen->windowSystem << ", screen " << screen->width << "x" << screen->height
                 << ", depth " << screen->depth << "\n";
        else
            out_ << "window system: " << kUnknown << "\n";
        out_ << "version: " << report.version << "\n";
        const Validation& validation = report.validation;
        switch (validation.outcome) {
        case ValidationOutcome::NotRequested: break;
        case ValidationOutcome::Ok: out_ << "validation: ok\n"; break;
        case ValidationOutcome::Impossible: out_ << "validation: impossible: " << validation.reason << "\n"; break;
        case ValidationOutcome::Mismatch: {
            out_ << "validation: " << validation.difference.differingPixels << " differing pixels";
            if (const auto& first = validation.difference.first)
                out_ << ", the first at " << first->x << "," << first->y << ": " << HexColour(first->actual)
                     << ", expected " << HexColour(first->expected);
            out_ << "\n";
            break;
        }
        }
        out_.flush();
    }

private:
    std::ostream& out_;
};

} // namespace

std::unique_ptr<ReportWriter> MakeTextReport(std::ostream& out)
{
    return std::make_unique<TextReport>(out);
}
