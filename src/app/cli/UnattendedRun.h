// A run driven by the command line: the options go through the handlers a user would reach, and the
// run's figures come from the same ticks as the caption, from the frame loop's pumps and a clock.
#pragma once

#include "Application.h"
#include "CommandLine.h"
#include "DestinationStream.h"
#include "OneShotTimer.h"
#include "PresentedTally.h"
#include "ReportDestination.h"
#include "ReportWriter.h"
#include "RunReport.h"
#include "SuiteRun.h"
#include "TerminationSignals.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

class UnattendedRun final : public PumpObserver {
public:
    // Prepares the report's destination at once, so that a relative name means the folder the program
    // started in, and from now on until the report is written catches the signals that end a run.
    // standardOutputClosed: the standard output was closed when the program started, so a report meant
    // for it could reach no one.
    explicit UnattendedRun(const Options& options, bool standardOutputClosed = false);
    ~UnattendedRun();
    UnattendedRun(const UnattendedRun&) = delete;
    UnattendedRun& operator=(const UnattendedRun&) = delete;

    // Empty when the report has somewhere to go; else why not, as one line.
    const std::string& OutputProblem() const { return outputProblem_; }

    // A failure before the toolkit starts: said on the standard error and reported; returns the exit code.
    int FailBeforeStart(const std::string& message);

    // The program entry with the options applied; returns the exit code.
    int Execute(TApplication& application);

    // The entry's parts around the event loop, once Form1 exists: Attach wraps the handlers whose
    // effects the report counts, raises the options once the window shows and has a signal end the run
    // as Return does; Finish, after the loop, validates, writes the report and returns the exit code
    // (1 where the report could not be written).
    void Attach();
    int Finish();

private:
    void Entry();
    // The menu choices and the click the options ask for, and the deadline; or the suite's first run.
    void WindowShown();
    // Ends the run as Return does.
    void End();
    void Fail(const std::string& message);
    void Signalled(int signal);
    void Ticked();
    // Ends the report and puts it in place; the exit code, or 1 where it could not be written.
    int WriteReport();
    // Finish's work: what the window and the system say at the end, the validation, the report.
    int GatherAndWrite();
    // Elapsed time and the processor's times, into the report.
    void CollectTimes();
    // At exit, a run that never came to Finish: the toolkit ended the program under it.
    static void ReportIfUnfinished();
    Validation Validate() const;

    void PumpStarting() override;
    void PumpFinished() override;

    using Clock = std::chrono::steady_clock;

    Options options_;
    std::unique_ptr<ReportDestination> destination_;
    std::optional<DestinationStream> stream_;
    std::string outputProblem_;
    std::unique_ptr<ReportWriter> writer_;
    std::optional<TerminationSignals> signals_;
    RunReport report_;
    OneShotTimer deadline_;
    // With --count-presented, once the window shows.
    std::optional<PresentedTally> presented_;
    // With --cases or --suite.
    std::optional<SuiteRun> suite_;
    bool started_ = false;
    // The animation started after the latest tick: the next tick spans the start.
    bool startedSinceTick_ = false;
    Clock::time_point startTime_;
    Clock::time_point lastFrameEnd_;
    // True while the window shows the sprite where the last frame drew it: no resize since.
    bool spriteShown_ = false;
    bool finished_ = false;
    int exit_ = 0;
};
