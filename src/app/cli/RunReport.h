// What an unattended run reports: the ticks' figures, the summary of the run and how it ended.
#pragma once

#include "BenchmarkCase.h"
#include "MachineFacts.h"
#include "RunStatistics.h"
#include "SceneCheck.h"
#include "WindowSystem.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The ticks' figures summed up; without a tick every figure but the count is unknown. The median of an
// even count is the mean of the two middle figures; the 5th percentile is the nearest rank, the
// ceil(count / 20)-th smallest figure.
struct TickStatistics {
    std::size_t count = 0;
    std::optional<double> median;
    std::optional<std::int64_t> min;
    std::optional<std::int64_t> max;
    std::optional<std::int64_t> percentile5;
};

TickStatistics SummarizeTicks(std::span<const std::int64_t> ticks);

enum class ValidationOutcome { NotRequested, Ok, Mismatch, Impossible };

struct Validation {
    ValidationOutcome outcome = ValidationOutcome::NotRequested;
    SceneDifference difference; // for a mismatch
    std::string reason;         // why it was impossible
};

// The program's exit codes.
enum ExitCode : int {
    ExitDone = 0,
    ExitFailure = 1,
    ExitUsage = 2,
    ExitMismatch = 3,
    ExitValidationImpossible = 4,
    // Ended by signal N: 128 + N, as a shell gives for a program the signal ended.
    ExitSignalBase = 128,
};

// The screen as the window system describes it.
struct ScreenFacts {
    std::string windowSystem;
    int width = 0;
    int height = 0;
    int depth = 0;
};

// What counting the presented frames found, where it was asked for.
struct PresentedCount {
    // Frames the window system drew into the window; unknown where it cannot be counted.
    std::optional<std::int64_t> frames;
    // Why frames is unknown.
    std::string impossible;
    // Frames whose sprite lay wholly outside the client area before and after its move: they draw
    // nothing on the window, so no window system can show them.
    std::int64_t outOfView = 0;

    // Presented over drawn, the frames out of view left out of the drawn ones.
    std::optional<double> Ratio(std::int64_t drawn) const;
};

// One timed run of a case in a suite.
struct CaseRun {
    // Into RunReport::cases.
    std::size_t caseIndex = 0;
    // 1 for the first run of its case.
    int round = 1;
    std::int64_t frames = 0;
    // From the timed part's start to the end of its last frame; unknown without a frame.
    std::optional<double> elapsedSeconds;
    // The ticks handled in the timed part but the first, which may span the case's start.
    std::vector<std::int64_t> ticks;
    // With --count-presented.
    std::optional<PresentedCount> presented;

    std::optional<double> FramesPerSecond() const;
};

// What was asked for, as the report repeats it.
struct RunRequest {
    std::optional<double> seconds;
    std::optional<std::int64_t> frames;
    int repeat = 1;
    // For suites only.
    std::optional<double> warmUpSeconds;
    bool countPresented = false;
};

// What a run reports. A value left empty is unknown (JSON's null): a run that failed early never
// learnt it.
struct RunReport {
    // Every tick's figure, as the caption showed it.
    std::vector<std::int64_t> ticks;
    // How many of the first ticks came before the animation's first start or span it. They cover
    // none or only part of an interval of animation and read low, so the statistics leave them out.
    std::size_t leadingTicks = 0;
    std::int64_t frames = 0;
    // From the animation's first start to the end of its last frame, on a monotonic clock.
    std::optional<double> elapsedSeconds;
    double cpuUserSeconds = 0;
    double cpuSystemSeconds = 0;
    // As the check marks show them at the end.
    std::optional<std::string> sprite;
    std::optional<bool> keyed;
    int batch = 1;
    std::optional<std::string> presentation;
    std::optional<ScreenFacts> screen;
    std::string version;
    // The failure that ended the run, as the failure report words it.
    std::optional<std::string> failure;
    // The signal that ended the run, 0 for none; failure names it.
    int signal = 0;
    Validation validation;

    // The facts that make two reports comparable.
    std::string timeStamp;
    MachineFacts machine;
    std::optional<WindowSystemDescription> windowSystem;
    std::optional<int> clientWidth;
    std::optional<int> clientHeight;
    RunRequest request;
    // With --count-presented, for a single run.
    std::optional<PresentedCount> presented;

    // A suite's cases in their order and its runs in the order they ran; both empty for a single run.
    std::vector<BenchmarkCase> cases;
    std::vector<CaseRun> runs;

    // The frames per second of each run of the case, in the order they ran.
    std::vector<double> CaseRates(std::size_t caseIndex) const;
    // The geometric mean of the cases' mean rates; unknown for a single run or a case without a rate.
    std::optional<double> Score() const;

    // The ticks the statistics take: those after the leading ones.
    std::span<const std::int64_t> MeasuredTicks() const;
    // Frames over elapsed seconds; unknown for a run that drew none.
    std::optional<double> FramesPerSecond() const;
    // A signal first, then a failure, then the validation's outcome.
    int Exit() const;
};

// "#rrggbb" of a pixel.
std::string HexColour(Pixel pixel);
