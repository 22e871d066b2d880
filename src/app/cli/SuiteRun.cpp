// The suite's sequencing: the runs in their order, each one's warm-up and timed part, and its record.
#include "SuiteRun.h"

#include "Exception.h"
#include "MenuChoice.h"
#include "Unit1.h"

#include <new>

SuiteRun::SuiteRun(const Options& options, RunReport& report, ReportWriter& writer, std::function<void()> endRun,
                   std::function<void(const std::string&)> failRun)
    : report_(report), writer_(writer), endRun_(std::move(endRun)), failRun_(std::move(failRun))
{
    report_.cases = *options.cases;
    report_.request.warmUpSeconds = options.warmUpSeconds;
    if (!options.seconds && !options.frames)
        report_.request.seconds = Options::kDefaultCaseSeconds;
}

void SuiteRun::WindowShown(PresentedTally* presented)
{
    presented_ = presented;
    NextRun();
}

void SuiteRun::NextRun()
{
    // A failure or a signal is ending the run: no case is started any more.
    if (report_.failure)
        return;
    const RunRequest& asked = report_.request;
    const std::vector<BenchmarkCase>& cases = report_.cases;
    const std::size_t index = report_.runs.size();
    if (index == cases.size() * std::size_t(asked.repeat)) {
        endRun_();
        return;
    }
    // Round by round: every case once, then every case again.
    CaseRun run;
    run.caseIndex = index % cases.size();
    run.round = int(index / cases.size()) + 1;
    if (asked.countPresented)
        run.presented = PresentedCount{std::nullopt, presented_ ? presented_->Impossible() : "", 0};
    report_.runs.push_back(run);
    const BenchmarkCase& next = cases[run.caseIndex];
    // Set off before the size choice: the first run's choice starts the animation and returns only at
    // the end of the whole run.
    if (const double warmUp = asked.warmUpSeconds.value_or(0); warmUp > 0)
        phase_.CallAfter(warmUp, [this] { StartTimedPart(); });
    else
        StartTimedPart();
    // Through the menu's own handlers, as a user would choose: the key first, since only the size
    // choice restarts the animation from the corner.
    if (Form1->transparent1->Checked() != next.keyed)
        Pick(Form1->transparent1);
    Pick(SizeItem(next.size));
}

void SuiteRun::StartTimedPart()
{
    if (report_.failure)
        return;
    if (report_.request.seconds)
        phase_.CallAfter(*report_.request.seconds, [this] { EndTimedPartAndGoOn(); });
    // Inside a frame's pump the frame has been drawn already: the timed part begins with the next one.
    if (inPump_)
        timed_.BeginAfterPump();
    else
        BeginTimedPart();
}

void SuiteRun::BeginTimedPart()
{
    timed_.Begin(Clock::now());
    if (presented_ && presented_->Impossible().empty())
        presented_->Begin();
}

void SuiteRun::EndTimedPart()
{
    if (!timed_.UnderWay())
        return;
    const double seconds = timed_.End();
    CaseRun& run = report_.runs.back();
    if (run.frames > 0)
        run.elapsedSeconds = seconds;
    if (presented_)
        presented_->End(*run.presented);
    writer_.RunEnded(report_);
}

void SuiteRun::EndTimedPartAndGoOn()
{
    EndTimedPart();
    NextRun();
}

void SuiteRun::PumpStarting()
{
    inPump_ = true;
}

void SuiteRun::PumpFinished(Clock::time_point end)
{
    inPump_ = false;
    if (timed_.BeginsAfterPump()) {
        BeginTimedPart();
        return;
    }
    if (!timed_.UnderWay())
        return;
    CaseRun& run = report_.runs.back();
    if (presented_)
        presented_->FrameEnded(*run.presented);
    ++run.frames;
    timed_.FrameEnded(end);
    if (report_.request.frames && run.frames == *report_.request.frames) {
        // Outside any dispatch of the toolkit: a failure of the next case's choice ends the run here.
        try {
            EndTimedPartAndGoOn();
        } catch (const std::bad_alloc&) {
            failRun_(FailureText::OutOfMemory);
        } catch (const std::exception& failure) {
            failRun_(failure.what());
        }
    }
}

void SuiteRun::Ticked(std::int64_t figure)
{
    if (timed_.TakesTick())
        report_.runs.back().ticks.push_back(figure);
}

void SuiteRun::End()
{
    phase_.Cancel();
    EndTimedPart();
}
