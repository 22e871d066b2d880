// What an unattended run reports: the ticks' figures, the summary of the run and how it ended.
#pragma once

#include "SceneCheck.h"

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

    // The ticks the statistics take: those after the leading ones.
    std::span<const std::int64_t> MeasuredTicks() const;
    // Frames over elapsed seconds; unknown for a run that drew none.
    std::optional<double> FramesPerSecond() const;
    // A signal first, then a failure, then the validation's outcome.
    int Exit() const;
};

// "#rrggbb" of a pixel.
std::string HexColour(Pixel pixel);
