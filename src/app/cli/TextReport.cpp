// The results for people: a line per tick, then the summary, a figure per line.
#include "ReportWriter.h"

namespace {

// Prints a run's results as plain lines on a stream that the caller owns. Tick and RunEnded write
// while the run goes on, a line for each call; Finish writes the closing summary and hands its
// last sections to Facts and Cases. The writer keeps no results of its own: apart from a tick's
// two numbers, what it prints is taken from the report passed in. Values that may be missing go
// through small helpers or value_or, which put kUnknown in their place.
constexpr const char* kUnknown = "unknown";

// The unit joins only a known value, so a missing one reads "unknown" and not "unknown fps".
std::string Figure(const std::optional<double>& value, int digits, const char* unit = "")
{
    return value ? Fixed(*value, digits) + unit : kUnknown;
}

class TextReport final : public ReportWriter {
public:
    // Only a reference is kept, so the stream must outlive the writer.
    explicit TextReport(std::ostream& out) : out_(out) {}

    void Tick(std::size_t index, std::int64_t figure) override
    {
        // std::endl flushes, so the line leaves the stream at once instead of waiting for Finish.
        out_ << "tick " << index << ": " << figure << " FPS" << std::endl;
    }

    void RunEnded(const RunReport& report) override
    {
        // Needs at least one record. SuiteRun appends a run's record when it sets the run off and
        // calls this before it appends the next, so the last one is the run that has just ended.
        const CaseRun& run = report.runs.back();
        // The number counts runs across rounds: with three cases, the fifth record is the second
        // case in round 2.
        out_ << "run " << report.runs.size() << ": " << CaseName(report.cases.at(run.caseIndex)) << ", round "
             << run.round << ": " << Figure(run.FramesPerSecond(), 1, " fps") << Counting(report) << ", "
             << run.frames << " frames in " << Figure(run.elapsedSeconds, 3, " s");
        if (run.presented)
            out_ << ", presented " << Presented(*run.presented, run.frames);
        out_ << std::endl;
    }

    void Finish(const RunReport& report) override
    {
        // A failure leads the summary but does not cut it short; the lines below still show what
        // the run learnt.
        if (report.failure)
            out_ << "failure: " << *report.failure << "\n";
        // Leading ticks are left out here, so this count can be lower than the number of tick
        // lines printed before.
        const TickStatistics ticks = SummarizeTicks(report.MeasuredTicks());
        out_ << "frames: " << report.frames << "\n"
             << "elapsed: " << Figure(report.elapsedSeconds, 6, " s") << "\n"
             << "fps: " << Figure(report.FramesPerSecond(), 1) << "\n"
             << "ticks: " << ticks.count;
        // Without a tick these optionals are empty and must not be dereferenced.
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
            // The position is guarded separately, although CompareScene sets it whenever it counts
            // a difference.
            if (const auto& first = validation.difference.first)
                out_ << ", the first at " << first->x << "," << first->y << ": " << HexColour(first->actual)
                     << ", expected " << HexColour(first->expected);
            out_ << "\n";
            break;
        }
        }
        // Filled for a single run only; a suite's counts stand in the lines of its runs.
        if (report.presented)
            out_ << "presented: " << Presented(*report.presented, report.frames) << "\n";
        Facts(report);
        Cases(report);
        // The lines above end in "\n", which does not flush, so the summary is pushed out here.
        out_.flush();
    }

private:
    // Follows the rate of a run and the score alike, so that both carry the note when counting was
    // on.
    static std::string Counting(const RunReport& report)
    {
        return report.request.countPresented ? " (measured while counting presented frames)" : "";
    }

    // "5000 of 5000 (ratio 1.0000)", or why it is unknown.
    static std::string Presented(const PresentedCount& count, std::int64_t drawn)
    {
        // Without a count there is no ratio to give, so the reason takes the place of the whole
        // text.
        if (!count.frames)
            return "unknown: " + count.impossible;
        // With 1000 frames drawn, 10 of them out of view and 495 presented, the text is "495 of
        // 990 (ratio 0.5000), 10 out of view".
        std::string text = std::to_string(*count.frames) + " of " + std::to_string(drawn - count.outOfView) +
                           " (ratio " + Figure(count.Ratio(drawn), 4) + ")";
        if (count.outOfView > 0)
            text += ", " + std::to_string(count.outOfView) + " out of view";
        return text;
    }

    // The text where the fact is known; else "unknown", with the reason where there is one.
    template <typename Fact>
    static std::string OrUnknown(const Known<Fact>& fact, const std::string& known)
    {
        // The caller builds the known text before the fact is tested, which is why the calls below
        // pass value_or fallbacks; for an unknown fact that text is thrown away.
        return fact.value ? known : kUnknown + (fact.unknownBecause.empty() ? "" : " (" + fact.unknownBecause + ")");
    }

    void Facts(const RunReport& report)
    {
        const MachineFacts& machine = report.machine;
        out_ << "time: " << (report.timeStamp.empty() ? kUnknown : report.timeStamp) << "\n"
             << "host: " << machine.hostName.value_or(kUnknown) << ", kernel " << machine.kernelRelease.value_or(kUnknown)
             << "\n"
             << "processor: " << machine.cpuModel.value_or(kUnknown) << ", "
             << (machine.logicalCpus ? std::to_string(*machine.logicalCpus) : kUnknown) << " logical\n";
        // A run that ended before the window system was described has none, and this whole block
        // is then left out rather than filled with unknowns.
        if (const auto& system = report.windowSystem) {
            // Only the vendor prints "unknown"; a missing release leaves its place empty.
            out_ << "toolkit: " << system->toolkitVersion << "\n"
                 << "x server: " << OrUnknown(system->serverVendor, system->serverVendor.value.value_or("")) << " "
                 << system->serverRelease.value.value_or("") << "\n"
                 << "window manager: " << OrUnknown(system->windowManager, system->windowManager.value.value_or(""))
                 << ", compositing "
                 << OrUnknown(system->compositing, system->compositing.value.value_or(false) ? "yes" : "no") << "\n"
                 << "refresh rate: "
                 << OrUnknown(system->refreshRate, Figure(system->refreshRate.value, 2, " Hz")) << "\n";
        }
        if (report.clientWidth && report.clientHeight)
            out_ << "client area: " << *report.clientWidth << "x" << *report.clientHeight << "\n";
    }

    void Cases(const RunReport& report)
    {
        for (std::size_t i = 0; i < report.cases.size(); ++i) {
            // A case without any rate still gets its line, with 0 runs and an unknown mean.
            const RunSpread rates = SummarizeRuns(report.CaseRates(i));
            out_ << "case " << CaseName(report.cases[i]) << ": " << rates.count << " runs, mean "
                 << Figure(rates.mean, 1, " fps");
            // SummarizeRuns sets both ends of the interval together, from two figures on, so
            // testing the lower one covers the upper.
            if (rates.ci95Low)
                out_ << " (95% confidence " << Fixed(*rates.ci95Low, 1) << " to " << Fixed(*rates.ci95High, 1)
                     << ", Student's t)";
            // Median, min and max are all set as soon as there is one figure, so the count guards
            // the three.
            if (rates.count > 0)
                out_ << ", median " << Fixed(*rates.median, 1) << ", min " << Fixed(*rates.min, 1) << ", max "
                     << Fixed(*rates.max, 1);
            out_ << "\n";
        }
        // A single run has no cases and therefore prints no score line.
        if (!report.cases.empty())
            out_ << "score: " << Figure(report.Score(), 1, " fps") << Counting(report)
                 << ", the geometric mean of the cases' mean fps\n";
    }

    std::ostream& out_;
};

} // namespace

std::unique_ptr<ReportWriter> MakeTextReport(std::ostream& out)
{
    return std::make_unique<TextReport>(out);
}
