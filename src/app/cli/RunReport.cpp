// The report's arithmetic: tick statistics, frames per second, a suite's score and the exit code.
#include "RunReport.h"

#include <algorithm>

namespace {

// Unknown without a time to divide by.
std::optional<double> FramesPerSecondOf(std::int64_t frames, const std::optional<double>& seconds)
{
    // A zero or negative time counts as unknown too, which keeps infinite and negative rates out
    // of the means.
    if (!seconds || *seconds <= 0)
        return std::nullopt;
    return double(frames) / *seconds;
}

} // namespace

// Without ticks only the count is set, to 0; the other figures keep their initial state.
TickStatistics SummarizeTicks(std::span<const std::int64_t> ticks)
{
    TickStatistics statistics;
    statistics.count = ticks.size();
    if (ticks.empty())
        return statistics;
    // Sorts a copy, since the span is a read-only view of the caller's ticks.
    std::vector<std::int64_t> sorted(ticks.begin(), ticks.end());
    std::sort(sorted.begin(), sorted.end());
    const std::size_t n = sorted.size();
    statistics.min = sorted.front();
    statistics.max = sorted.back();
    // An even count takes the mean of the middle two: 58, 60, 61, 65 gives 60.5.
    statistics.median = n % 2 == 1 ? double(sorted[n / 2]) : (double(sorted[n / 2 - 1]) + double(sorted[n / 2])) / 2;
    // 20 ticks give rank 1, the smallest; 21 give rank 2.
    const std::size_t rank = (n + 19) / 20; // ceil(n * 5 / 100), at least 1
    statistics.percentile5 = sorted[rank - 1];
    return statistics;
}

std::span<const std::int64_t> RunReport::MeasuredTicks() const
{
    // The clamp matters when a run ends early: with 3 leading ticks and only 2 recorded, the
    // result is an empty span. The span views ticks and must not outlive a change to them.
    return std::span(ticks).subspan(std::min(leadingTicks, ticks.size()));
}

std::optional<double> RunReport::FramesPerSecond() const
{
    return FramesPerSecondOf(frames, elapsedSeconds);
}

std::optional<double> PresentedCount::Ratio(std::int64_t drawn) const
{
    // With 100 drawn, 20 out of view and 60 presented, the ratio is 60 / 80 = 0.75.
    const std::int64_t shown = drawn - outOfView;
    if (!frames || shown <= 0)
        return std::nullopt;
    return double(*frames) / double(shown);
}

std::optional<double> CaseRun::FramesPerSecond() const
{
    return FramesPerSecondOf(frames, elapsedSeconds);
}

std::vector<double> RunReport::CaseRates(std::size_t caseIndex) const
{
    std::vector<double> rates;
    for (const CaseRun& run : runs)
        if (run.caseIndex == caseIndex)
            if (const auto rate = run.FramesPerSecond())
                rates.push_back(*rate);
    return rates;
}

std::optional<double> RunReport::Score() const
{
    std::vector<std::optional<double>> means;
    // A case without rates still gets an entry, so means has one per case.
    for (std::size_t i = 0; i < cases.size(); ++i)
        means.push_back(SummarizeRuns(CaseRates(i)).mean);
    return GeometricMean(means);
}

int RunReport::Exit() const
{
    // The order sets the precedence: a signal outranks a failure, and a failure outranks the
    // validation's outcome.
    if (signal != 0)
        return ExitSignalBase + signal;
    if (failure)
        return ExitFailure;
    switch (validation.outcome) {
    case ValidationOutcome::Mismatch: return ExitMismatch;
    case ValidationOutcome::Impossible: return ExitValidationImpossible;
    case ValidationOutcome::NotRequested:
    case ValidationOutcome::Ok: return ExitDone;
    }
    return ExitDone;
}

std::string HexColour(Pixel pixel)
{
    constexpr char digits[] = "0123456789abcdef";
    std::string text = "#";
    // Goes from the highest of six hex digits to the lowest: 0xff8000 gives "#ff8000". Bits above
    // the low 24 are ignored.
    for (int shift = 20; shift >= 0; shift -= 4)
        text += digits[(pixel >> shift) & 0xFu];
    return text;
}
