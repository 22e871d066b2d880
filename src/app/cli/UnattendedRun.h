// A run driven by the command line: the options go through the handlers a user would reach, and the
// run's figures come from the same ticks as the caption, from the frame loop's pumps and a clock.
#pragma once

#include "Application.h"
#include "CommandLine.h"
#include "ReportWriter.h"
#include "RunReport.h"
#include "Timer.h"

#include <chrono>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>

class UnattendedRun final : public PumpObserver {
public:
    // Opens the report file at once, so that a relative name means the folder the program started in.
    explicit UnattendedRun(const Options& options);
    ~UnattendedRun();
    UnattendedRun(const UnattendedRun&) = delete;
    UnattendedRun& operator=(const UnattendedRun&) = delete;

    // Empty when the report has somewhere to go; else why not.
    const std::string& OutputProblem() const { return outputProblem_; }

    // A failure before the toolkit starts: said on the standard error and reported; returns the exit code.
    int FailBeforeStart(const std::string& message);

    // The program entry with the options applied; returns the exit code.
    int Execute(TApplication& application);

    // The entry's parts around the event loop, once Form1 exists: Attach wraps the handlers whose
    // effects the report counts and raises the options once the window shows; Finish, after the loop,
    // validates, writes the report and returns the exit code.
    void Attach();
    int Finish();

private:
    void Entry();
    // Once the window shows: the menu choices and the click the options ask for, and the deadline.
    void Begin();
    // Ends the run as Return does.
    void End();
    void Fail(const std::string& message);
    void Ticked();
    // Elapsed time and the processor's times, into the report.
    void CollectTimes();
    // At exit, a run that never came to Finish: the toolkit ended the program under it.
    static void ReportIfUnfinished();
    Validation Validate() const;

    void PumpStarting() override;
    void PumpFinished() override;

    using Clock = std::chrono::steady_clock;

    Options options_;
    std::ofstream file_;
    std::string outputProblem_;
    std::unique_ptr<ReportWriter> writer_;
    RunReport report_;
    std::unique_ptr<TTimer> deadline_;
    bool started_ = false;
    Clock::time_point startTime_;
    Clock::time_point lastFrameEnd_;
    // True while the window shows the sprite where the last frame drew it: no resize since.
    bool spriteShown_ = false;
    bool finished_ = false;
    int exit_ = 0;
};
