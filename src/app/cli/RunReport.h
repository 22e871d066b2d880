// What an unattended run reports: the ticks' figures, the summary of the run and how it ended.
#pragma once

#include "SceneCheck.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The ticks' figures summed up. The median of an even count is the mean of the two middle figures;
// the 5th percentile is the nearest rank, the ceil(count / 20)-th smallest figure.
struct TickStatistics {
    std::size_t count = 0;
    double median = 0;
    std::int64_t min = 0;
    std::int64_t max = 0;
    std::int64_t percentile5 = 0;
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
};

struct RunReport {
    std::vector<std::int64_t> ticks;
    std::int64_t frames = 0;
    // From the animation's first start to the end of its last frame, on a monotonic clock.
    double elapsedSeconds = 0;
    double cpuUserSeconds = 0;
    double cpuSystemSeconds = 0;
    std::string sprite = "normal";
    bool keyed = true;
    int batch = 1;
    std::string presentation;
    std::string windowSystem;
    int screenWidth = 0;
    int screenHeight = 0;
    int screenDepth = 0;
    std::string version;
    // The failure that ended the run, as the failure report words it.
    std::optional<std::string> failure;
    Validation validation;

    // Frames over elapsed seconds; 0 for a run that drew none.
    double FramesPerSecond() const;
    // A failure first, then the validation's outcome.
    int Exit() const;
};

// "#rrggbb" of a pixel.
std::string HexColour(Pixel pixel);
