// A suite of cases inside an unattended run: its runs round by round, each run's case chosen through
// the menu's handlers, warmed up and then timed, and each run's record in the report.
#pragma once

#include "CommandLine.h"
#include "OneShotTimer.h"
#include "PresentedTally.h"
#include "ReportWriter.h"
#include "RunReport.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

class SuiteRun {
public:
    using Clock = std::chrono::steady_clock;

    // Puts the suite's cases and what it asks (the warm-up, a timed part's length) into the report, which
    // takes each run's record as the run ends. endRun ends the whole run as Return does; failRun ends it
    // with that failure.
    SuiteRun(const Options& options, RunReport& report, ReportWriter& writer, std::function<void()> endRun,
             std::function<void(const std::string&)> failRun);
    SuiteRun(const SuiteRun&) = delete;
    SuiteRun& operator=(const SuiteRun&) = delete;

    // The window shows: the first run begins. presented counts the presented frames where they are
    // asked for, else it is null.
    void WindowShown(PresentedTally* presented);
    // A frame has been drawn, and the pump after it begins.
    void PumpStarting();
    // That pump has ended, at that time.
    void PumpFinished(Clock::time_point end);
    // A tick's figure, the caption's.
    void Ticked(std::int64_t figure);
    // The unattended run is over: no phase comes due any more, and a run cut short (by a failure, a
    // signal) is recorded as far as it came.
    void End();

private:
    // The part of a run that its record counts: its frames, its ticks but the first, which spans its
    // start, and the time from its start to its last frame's end.
    class TimedPart {
    public:
        bool UnderWay() const { return state_ == State::UnderWay; }
        bool BeginsAfterPump() const { return state_ == State::BeginsAfterPump; }
        // Set off inside a frame's pump, whose frame was drawn before: the part begins as the pump ends.
        void BeginAfterPump() { state_ = State::BeginsAfterPump; }
        void Begin(Clock::time_point now)
        {
            state_ = State::UnderWay;
            start_ = lastFrameEnd_ = now;
            tickSpansStart_ = true;
        }
        void FrameEnded(Clock::time_point end) { lastFrameEnd_ = end; }
        // Whether the tick's figure goes into the run's record.
        bool TakesTick() { return UnderWay() && !std::exchange(tickSpansStart_, false); }
        // Returns the seconds from its start to its last frame's end.
        double End()
        {
            state_ = State::Idle;
            return std::chrono::duration<double>(lastFrameEnd_ - start_).count();
        }

    private:
        enum class State { Idle, BeginsAfterPump, UnderWay };
        State state_ = State::Idle;
        Clock::time_point start_;
        Clock::time_point lastFrameEnd_;
        bool tickSpansStart_ = false;
    };

    // The next run's case chosen through the menu, its warm-up and timed part set off; after the last
    // run, the end.
    void NextRun();
    // After the warm-up: the timed part begins with the next frame.
    void StartTimedPart();
    void BeginTimedPart();
    // Closes the timed part under way with the frame that ended last, into the run's record.
    void EndTimedPart();
    void EndTimedPartAndGoOn();

    RunReport& report_;
    ReportWriter& writer_;
    std::function<void()> endRun_;
    std::function<void(const std::string&)> failRun_;
    PresentedTally* presented_ = nullptr;
    // The warm-up's end and the timed part's.
    OneShotTimer phase_;
    TimedPart timed_;
    // Between a frame's end and the end of its pump.
    bool inPump_ = false;
};
