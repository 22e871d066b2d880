// The choice of format and what the formats share.
#include "ReportWriter.h"

#include <charconv>

std::unique_ptr<ReportWriter> MakeReportWriter(ReportFormat format, std::ostream& out)
{
    switch (format) {
    case ReportFormat::Json: return MakeJsonReport(out);
    case ReportFormat::Csv: return MakeCsvReport(out);
    case ReportFormat::Text: break;
    }
    return MakeTextReport(out);
}

std::string Fixed(double value, int digits)
{
    // As printf's %.*f writes it, without the C library's formatted output: the program calls none of
    // its fortified functions (see the package's lintian override).
    char text[400];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, digits);
    return error == std::errc{} ? std::string(text, end) : std::string("0");
}

const char* ValidationWord(ValidationOutcome outcome)
{
    switch (outcome) {
    case ValidationOutcome::Ok: return "ok";
    case ValidationOutcome::Mismatch: return "mismatch";
    case ValidationOutcome::Impossible: return "impossible";
    case ValidationOutcome::NotRequested: break;
    }
    return "";
}

std::vector<SummaryField> SummaryFields(const RunReport& report)
{
    using Value = std::optional<std::string>;
    const auto number = [](const auto& value) -> Value {
        if (!value)
            return std::nullopt;
        return std::to_string(*value);
    };
    const auto fixed = [](const std::optional<double>& value, int digits) -> Value {
        if (!value)
            return std::nullopt;
        return Fixed(*value, digits);
    };
    const auto screen = [&](auto member) -> Value {
        if (!report.screen)
            return std::nullopt;
        return std::to_string((*report.screen).*member);
    };
    const TickStatistics ticks = SummarizeTicks(report.MeasuredTicks());
    const Validation& validation = report.validation;
    const bool validated = validation.outcome != ValidationOutcome::NotRequested;
    const auto& first = validation.difference.first;
    const bool mismatch = validation.outcome == ValidationOutcome::Mismatch;
    const auto ifFirst = [&](auto value) { return mismatch && first ? Value(value()) : std::nullopt; };
    return {
        {"version", report.version, true},
        {"exit_code", std::to_string(report.Exit()), false},
        {"failure", report.failure, true},
        {"frames", std::to_string(report.frames), false},
        {"elapsed_seconds", fixed(report.elapsedSeconds, 6), false},
        {"fps", fixed(report.FramesPerSecond(), 1), false},
        {"tick_count", std::to_string(ticks.count), false},
        {"tick_median", fixed(ticks.median, 1), false},
        {"tick_min", number(ticks.min), false},
        {"tick_max", number(ticks.max), false},
        {"tick_p5", number(ticks.percentile5), false},
        {"cpu_user_seconds", Fixed(report.cpuUserSeconds, 3), false},
        {"cpu_system_seconds", Fixed(report.cpuSystemSeconds, 3), false},
        {"sprite", report.sprite, true},
        {"keyed", report.keyed ? Value(*report.keyed ? "true" : "false") : std::nullopt, false},
        {"batch", std::to_string(report.batch), false},
        {"presentation", report.presentation, true},
        {"window_system", report.screen ? Value(report.screen->windowSystem) : std::nullopt, true},
        {"screen_width", screen(&ScreenFacts::width), false},
        {"screen_height", screen(&ScreenFacts::height), false},
        {"screen_depth", screen(&ScreenFacts::depth), false},
        {"validation", validated ? Value(ValidationWord(validation.outcome)) : std::nullopt, true},
        {"validation_reason",
         validation.outcome == ValidationOutcome::Impossible ? Value(validation.reason) : std::nullopt, true},
        {"differing_pixels", mismatch ? Value(std::to_string(validation.difference.differingPixels)) : std::nullopt,
         false},
        {"first_x", ifFirst([&] { return std::to_string(first->x); }), false},
        {"first_y", ifFirst([&] { return std::to_string(first->y); }), false},
        {"first_actual", ifFirst([&] { return HexColour(first->actual); }), true},
        {"first_expected", ifFirst([&] { return HexColour(first->expected); }), true},
    };
}
