// The choice of format and what the formats share.
#include "ReportWriter.h"

#include <charconv>

// Picks the writer for a format and turns a RunReport into named figures that are already text, so
// that number formats and the rules for missing values sit in one place. SummaryFields,
// CaseRunFields and CaseFields each build a list of ReportField in output order. They get their
// numbers from the report's own arithmetic and pass them through small helpers that hand an
// unknown value on as nullopt, never as a zero or an empty word. The text flag of a field has to
// match its value, since it decides the quoting in JSON.
std::unique_ptr<ReportWriter> MakeReportWriter(ReportFormat format, std::ostream& out)
{
    switch (format) {
    case ReportFormat::Json: return MakeJsonReport(out);
    case ReportFormat::Csv: return MakeCsvReport(out);
    case ReportFormat::Text: break;
    }
    // Text leaves the switch by its break, so every path through the function returns a writer.
    return MakeTextReport(out);
}

std::string Fixed(double value, int digits)
{
    // As printf's %.*f writes it, without the C library's formatted output: the program calls none of
    // its fortified functions (see the package's lintian override).
    char text[400];
    // The largest double has 309 digits before the point, so with a sign and the point the buffer
    // still has room for 89 decimals. Fixed(2.5, 3) gives "2.500".
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, digits);
    // to_chars writes no terminating zero, so the string is built from the two pointers. If the
    // text did not fit, the result is "0".
    return error == std::errc{} ? std::string(text, end) : std::string("0");
}

// NotRequested has no word and gives an empty string; SummaryFields checks for that outcome first
// and writes null instead.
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

namespace {

using Value = std::optional<std::string>;

// Serves optional integers of different widths through std::to_string. An absent number stays
// absent, so a reader can tell it from a measured 0.
template <typename Number>
Value WholeNumber(const std::optional<Number>& value)
{
    if (!value)
        return std::nullopt;
    return std::to_string(*value);
}

// The counterpart of WholeNumber for measured doubles: the digits only matter when there is a
// value, and rounding is left to Fixed.
Value FixedOrNull(const std::optional<double>& value, int digits)
{
    if (!value)
        return std::nullopt;
    return Fixed(*value, digits);
}

// Gives the bare words of JSON's truth values, so the fields that use it have text set to false.
Value Truth(const std::optional<bool>& value)
{
    if (!value)
        return std::nullopt;
    return *value ? "true" : "false";
}

// The reason beside a value: only where the value is unknown.
template <typename Fact>
Value Reason(const Known<Fact>& fact)
{
    // A known value suppresses its reason even if one was recorded, and an empty reason becomes
    // null rather than an empty string.
    if (fact.value || fact.unknownBecause.empty())
        return std::nullopt;
    return fact.unknownBecause;
}

// The figures of a count of presented frames, for a run of that many frames; all null unless asked.
std::vector<ReportField> PresentedFields(const std::optional<PresentedCount>& count, std::int64_t drawn)
{
    // Separates three cases: no count asked for, a count that gave a number of frames, and a count
    // that failed. Only the last one fills presented_reason; the frames out of view are reported
    // in both cases where a count exists.
    const bool known = count && count->frames;
    return {
        {"presented_frames", count ? WholeNumber(count->frames) : std::nullopt, false},
        {"presented_ratio", count ? FixedOrNull(count->Ratio(drawn), 4) : std::nullopt, false},
        {"frames_out_of_view", count ? Value(std::to_string(count->outOfView)) : std::nullopt, false},
        {"presented_reason", count && !known ? Value(count->impossible) : std::nullopt, true},
    };
}

// Joins the names with commas and no spaces. An empty list gives an empty string, which
// SummaryFields avoids by asking for the names only when there are cases.
std::string CaseNames(const std::vector<BenchmarkCase>& cases)
{
    std::string names;
    for (const BenchmarkCase& c : cases) {
        // The comma goes before every name but the first, so none trails at the end.
        if (!names.empty())
            names += ',';
        names += CaseName(c);
    }
    return names;
}

} // namespace

// The run knows its case only by index, so the report it belongs to must be passed with it; at()
// throws if the index is out of range.
std::vector<ReportField> CaseRunFields(const RunReport& report, const CaseRun& run)
{
    // These are the run's own ticks, not the report's, so the median describes this run alone.
    const TickStatistics ticks = SummarizeTicks(run.ticks);
    std::vector<ReportField> fields{
        {"case", CaseName(report.cases.at(run.caseIndex)), true},
        {"round", std::to_string(run.round), false},
        {"frames", std::to_string(run.frames), false},
        {"elapsed_seconds", FixedOrNull(run.elapsedSeconds, 6), false},
        {"fps", FixedOrNull(run.FramesPerSecond(), 1), false},
        {"tick_count", std::to_string(ticks.count), false},
        {"tick_median", FixedOrNull(ticks.median, 1), false},
    };
    // The temporary vector lives until the loop ends, so its fields can be moved out instead of
    // copied.
    for (ReportField& field : PresentedFields(run.presented, run.frames))
        fields.push_back(std::move(field));
    return fields;
}

std::vector<ReportField> CaseFields(const RunReport& report, std::size_t caseIndex)
{
    const BenchmarkCase& benchmarkCase = report.cases.at(caseIndex);
    // CaseRates leaves out runs that have no rate, so the spread, run_count included, is worked
    // out without them.
    const RunSpread rates = SummarizeRuns(report.CaseRates(caseIndex));
    return {
        {"case", CaseName(benchmarkCase), true},
        {"sprite", std::string(SpriteSizeName(benchmarkCase.size)), true},
        {"keyed", Truth(benchmarkCase.keyed), false},
        {"run_count", std::to_string(rates.count), false},
        {"fps_mean", FixedOrNull(rates.mean, 1), false},
        {"fps_median", FixedOrNull(rates.median, 1), false},
        {"fps_min", FixedOrNull(rates.min, 1), false},
        {"fps_max", FixedOrNull(rates.max, 1), false},
        {"fps_ci95_low", FixedOrNull(rates.ci95Low, 1), false},
        {"fps_ci95_high", FixedOrNull(rates.ci95High, 1), false},
    };
}

std::vector<ReportField> SummaryFields(const RunReport& report)
{
    // Takes a pointer to a member of ScreenFacts, so that width, height and depth share one check
    // for a missing screen.
    const auto screen = [&](auto member) -> Value {
        if (!report.screen)
            return std::nullopt;
        return std::to_string((*report.screen).*member);
    };
    // Uses the measured ticks only: the leading ones are left out of the count, the median and the
    // extremes alike.
    const TickStatistics ticks = SummarizeTicks(report.MeasuredTicks());
    const Validation& validation = report.validation;
    const bool validated = validation.outcome != ValidationOutcome::NotRequested;
    const auto& first = validation.difference.first;
    const bool mismatch = validation.outcome == ValidationOutcome::Mismatch;
    // Takes a function rather than a value, because the arguments read through first. They run
    // only after a mismatch with a recorded first pixel is established, so an empty first is never
    // dereferenced.
    const auto ifFirst = [&](auto value) { return mismatch && first ? Value(value()) : std::nullopt; };
    const std::optional<WindowSystemDescription>& system = report.windowSystem;
    // Guards the window system's facts in the same way: the function passed in runs only when
    // there is a description to read.
    const auto fromSystem = [&](auto fact) -> Value { return system ? fact(*system) : std::nullopt; };
    const RunRequest& asked = report.request;
    // A run without cases writes asked_cases as null.
    const bool suite = !report.cases.empty();
    // The order here is the order of the output. The processor times are plain numbers and are
    // written even after a failure, while an empty time stamp becomes null. Each validation figure
    // depends on the outcome: the reason needs Impossible, the pixel figures need Mismatch.
    std::vector<ReportField> fields{
        {"version", report.version, true},
        {"exit_code", std::to_string(report.Exit()), false},
        {"failure", report.failure, true},
        {"frames", std::to_string(report.frames), false},
        {"elapsed_seconds", FixedOrNull(report.elapsedSeconds, 6), false},
        {"fps", FixedOrNull(report.FramesPerSecond(), 1), false},
        {"tick_count", std::to_string(ticks.count), false},
        {"tick_median", FixedOrNull(ticks.median, 1), false},
        {"tick_min", WholeNumber(ticks.min), false},
        {"tick_max", WholeNumber(ticks.max), false},
        {"tick_p5", WholeNumber(ticks.percentile5), false},
        {"cpu_user_seconds", Fixed(report.cpuUserSeconds, 3), false},
        {"cpu_system_seconds", Fixed(report.cpuSystemSeconds, 3), false},
        {"sprite", report.sprite, true},
        {"keyed", Truth(report.keyed), false},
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
        {"schema_version", std::to_string(kReportSchemaVersion), false},
        {"time_stamp", report.timeStamp.empty() ? std::nullopt : Value(report.timeStamp), true},
        {"host_name", report.machine.hostName, true},
        {"cpu_model", report.machine.cpuModel, true},
        {"cpu_count", WholeNumber(report.machine.logicalCpus), false},
        {"kernel_release", report.machine.kernelRelease, true},
        {"toolkit_version", fromSystem([](const auto& s) { return Value(s.toolkitVersion); }), true},
        {"x_server_vendor", fromSystem([](const auto& s) { return s.serverVendor.value; }), true},
        {"x_server_release", fromSystem([](const auto& s) { return s.serverRelease.value; }), true},
        {"window_manager", fromSystem([](const auto& s) { return s.windowManager.value; }), true},
        {"window_manager_reason", fromSystem([](const auto& s) { return Reason(s.windowManager); }), true},
        {"compositing", fromSystem([](const auto& s) { return Truth(s.compositing.value); }), false},
        {"refresh_rate", fromSystem([](const auto& s) { return FixedOrNull(s.refreshRate.value, 2); }), false},
        {"refresh_rate_reason", fromSystem([](const auto& s) { return Reason(s.refreshRate); }), true},
        {"client_width", WholeNumber(report.clientWidth), false},
        {"client_height", WholeNumber(report.clientHeight), false},
        {"asked_cases", suite ? Value(CaseNames(report.cases)) : std::nullopt, true},
        {"asked_seconds", FixedOrNull(asked.seconds, 3), false},
        {"asked_frames", WholeNumber(asked.frames), false},
        {"asked_repeat", std::to_string(asked.repeat), false},
        {"asked_warm_up_seconds", FixedOrNull(asked.warmUpSeconds, 3), false},
        {"fps_measured_while_counting", Truth(asked.countPresented), false},
    };
    // The same helper as for a case's run, here with the count and the frames of the whole report.
    for (ReportField& field : PresentedFields(report.presented, report.frames))
        fields.push_back(std::move(field));
    // Added after the presented figures, which makes it the last field of the summary.
    fields.push_back({"geometric_mean_fps", FixedOrNull(report.Score(), 1), false});
    return fields;
}
