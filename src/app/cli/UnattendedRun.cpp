// The run driven by the command line: options raised through the program's handlers, ticks and frames
// counted, the report written, the window validated.
#include "UnattendedRun.h"

#include "ErrorLine.h"
#include "Exception.h"
#include "MachineFacts.h"
#include "FrameRate.h"
#include "Unit1.h"
#include "WindowSystem.h"

#include <charconv>
#include <cstdlib>
#include <new>
#include <utility>

#include <sys/resource.h>

namespace {

UnattendedRun* current = nullptr;

constexpr std::uint16_t kReturnKey = 13;

double Seconds(const timeval& time)
{
    return double(time.tv_sec) + double(time.tv_usec) / 1e6;
}

// The figure that the caption shows, or nothing for another caption.
std::optional<std::int64_t> CaptionFigure(const std::string& caption)
{
    const std::string_view prefix = kFrameRateCaptionPrefix, suffix = kFrameRateCaptionSuffix;
    if (!caption.starts_with(prefix) || !caption.ends_with(suffix) || caption.size() <= prefix.size() + suffix.size())
        return std::nullopt;
    const char* begin = caption.data() + prefix.size();
    const char* end = caption.data() + caption.size() - suffix.size();
    std::int64_t figure = 0;
    const auto [stop, error] = std::from_chars(begin, end, figure);
    if (error != std::errc{} || stop != end)
        return std::nullopt;
    return figure;
}

TMenuItem* SizeItem(SpriteSize size)
{
    switch (size) {
    case SpriteSize::Small: return Form1->smallBitmap;
    case SpriteSize::Large: return Form1->largeBitmap;
    case SpriteSize::Normal: break;
    }
    return Form1->normalBitmap;
}

// The size whose item carries the check mark: the menu's record of the choice.
std::string CheckedSize()
{
    for (const SpriteSize size : {SpriteSize::Small, SpriteSize::Normal, SpriteSize::Large})
        if (SizeItem(size)->Checked())
            return SpriteSizeName(size);
    return "none";
}

} // namespace

bool UnattendedRun::FrameOutOfView()
{
    if (Sprite == nullptr)
        return true;
    const std::int32_t w = Sprite->Width(), h = Sprite->Height();
    const TRect client = Rect(0, 0, Form1->ClientWidth(), Form1->ClientHeight());
    // The strips lie inside the sprite's old rectangle, so the two rectangles hold all the frame drew.
    for (const TRect& drawn : {Rect(PrevX, PrevY, PrevX + w, PrevY + h), Rect(SpriteX, SpriteY, SpriteX + w, SpriteY + h)})
        if (drawn.Left < client.Right && client.Left < drawn.Right && drawn.Top < client.Bottom &&
            client.Top < drawn.Bottom)
            return false;
    return true;
}

UnattendedRun::UnattendedRun(const Options& options, bool standardOutputClosed) : options_(options)
{
    if (!options_.Reports())
        return;
    destination_ = options_.reportFile ? ReportDestination::File(*options_.reportFile)
                                       : ReportDestination::StandardOutput(standardOutputClosed);
    if (!destination_->Problem().empty()) {
        outputProblem_ = destination_->Problem();
        return;
    }
    stream_.emplace(*destination_);
    writer_ = MakeReportWriter(options_.report.value_or(ReportFormat::Text), *stream_);
    signals_.emplace();
    report_.version = FRAMOLUX_VERSION;
    report_.batch = options_.batch;
    report_.timeStamp = UtcTimeStamp(std::chrono::system_clock::now());
    report_.machine = DescribeMachine();
    report_.request = RunRequest{options_.seconds, options_.frames, options_.repeat, std::nullopt,
                                 options_.countPresented};
    if (options_.cases) {
        report_.cases = *options_.cases;
        report_.request.warmUpSeconds = options_.warmUpSeconds;
        if (!options_.seconds && !options_.frames)
            report_.request.seconds = Options::kDefaultCaseSeconds;
    }
    if (options_.countPresented && !options_.cases)
        report_.presented.emplace();
}

UnattendedRun::~UnattendedRun() = default;

int UnattendedRun::FailBeforeStart(const std::string& message)
{
    SayError(message);
    if (writer_) {
        report_.failure = message;
        WriteReport();
    }
    return ExitFailure;
}

int UnattendedRun::Execute(TApplication& application)
{
    current = this;
    // The toolkit ends the program with exit() when the connection to the display breaks: the run
    // is reported as failed all the same. The run object lives on in main's frame meanwhile.
    [[maybe_unused]] static const int registered = std::atexit(&UnattendedRun::ReportIfUnfinished);
    const int code = application.Execute([] { current->Entry(); });
    current = nullptr;
    return code != 0 ? code : exit_;
}

void UnattendedRun::Entry()
{
    const bool reports = writer_ != nullptr;
    // A message box would hold an unattended run for ever: its failures go to the report and end it.
    if (reports)
        Application->OnException = [this](TObject*, const std::exception& failure) { Fail(failure.what()); };
    try {
        Application->Initialize();
        Application->CreateForm(Form1);
        Attach();
        if (!report_.failure)
            Application->Run();
    } catch (const std::bad_alloc&) {
        if (!reports)
            throw;
        Fail(FailureText::OutOfMemory);
    } catch (const std::exception& failure) {
        if (!reports)
            throw;
        Fail(failure.what());
    }
    exit_ = Finish();
}

void UnattendedRun::Attach()
{
    CallWhenShown(*Form1, [this] { Begin(); });
    if (writer_ == nullptr)
        return;
    Application->SetPumpObserver(this);
    signals_->Deliver([this](int signal) { Signalled(signal); });
    // Each wrapper calls the program's own handler, so the figures are the caption's and the frame's.
    const TNotifyEvent tick = Form1->Timer1->OnTimer();
    Form1->Timer1->SetOnTimer([this, tick](TObject* sender) {
        tick(sender);
        Ticked();
    });
    const TNotifyEvent click = Form1->OnClick;
    Form1->OnClick = [this, click](TObject* sender) {
        if (!started_) {
            started_ = true;
            startedSinceTick_ = true;
            startTime_ = Clock::now();
            // A single run counts its frames from the first start on.
            if (presented_ && !options_.cases) {
                presented_->Begin();
                counting_ = true;
            }
        }
        click(sender);
    };
    const TNotifyEvent resize = Form1->OnResize;
    Form1->OnResize = [this, resize](TObject* sender) {
        spriteShown_ = false;
        resize(sender);
    };
}

void UnattendedRun::Begin()
{
    // A signal that came before the window showed has ended the run already.
    if (report_.signal != 0)
        return;
    if (options_.countPresented) {
        presented_.emplace(*Form1);
        if (report_.presented)
            report_.presented->impossible = presented_->Impossible();
    }
    if (options_.cases) {
        NextRun();
        return;
    }
    if (options_.seconds) {
        deadline_ = std::make_unique<TTimer>(nullptr);
        deadline_->SetInterval(std::uint32_t(*options_.seconds * 1000 + 0.5));
        deadline_->SetOnTimer([this](TObject*) {
            deadline_->SetEnabled(false);
            End();
        });
    }
    if (options_.opaque)
        Form1->transparent1->OnClick(Form1->transparent1);
    // A size choice starts the animation itself, as the menu's does.
    if (options_.sprite) {
        TMenuItem* item = SizeItem(*options_.sprite);
        item->OnClick(item);
    } else if (options_.start) {
        Form1->OnClick(Form1);
    }
}

void UnattendedRun::CallAfter(double seconds, void (UnattendedRun::*call)())
{
    // One timer for every phase, set anew from within its own tick: its handler never changes while it
    // runs.
    if (!phaseTimer_) {
        phaseTimer_ = std::make_unique<TTimer>(nullptr);
        phaseTimer_->SetEnabled(false);
        phaseTimer_->SetOnTimer([this](TObject*) {
            phaseTimer_->SetEnabled(false);
            if (const auto due = std::exchange(phaseCall_, nullptr))
                (this->*due)();
        });
    }
    phaseCall_ = call;
    phaseTimer_->SetInterval(std::uint32_t(seconds * 1000 + 0.5));
    phaseTimer_->SetEnabled(true);
}

void UnattendedRun::NextRun()
{
    // A failure or a signal is ending the run: no case is started any more.
    if (report_.failure)
        return;
    const std::vector<BenchmarkCase>& cases = report_.cases;
    const std::size_t index = report_.runs.size();
    if (index == cases.size() * std::size_t(options_.repeat)) {
        End();
        return;
    }
    // Round by round: every case once, then every case again.
    CaseRun run;
    run.caseIndex = index % cases.size();
    run.round = int(index / cases.size()) + 1;
    if (options_.countPresented)
        run.presented = PresentedCount{std::nullopt, presented_ ? presented_->Impossible() : "", 0};
    report_.runs.push_back(run);
    const BenchmarkCase& next = cases[run.caseIndex];
    // Set off before the size choice: the first run's choice starts the animation and returns only at
    // the end of the whole run.
    if (options_.warmUpSeconds > 0)
        CallAfter(options_.warmUpSeconds, &UnattendedRun::StartTimedPart);
    else
        StartTimedPart();
    // Through the menu's own handlers, as a user would choose: the key first, since only the size
    // choice restarts the animation from the corner.
    if (Form1->transparent1->Checked() != next.keyed)
        Form1->transparent1->OnClick(Form1->transparent1);
    TMenuItem* item = SizeItem(next.size);
    item->OnClick(item);
}

void UnattendedRun::StartTimedPart()
{
    if (report_.failure)
        return;
    if (report_.request.seconds)
        CallAfter(*report_.request.seconds, &UnattendedRun::EndTimedPartAndGoOn);
    // Inside a frame's pump the frame has been drawn already: the timed part begins with the next one.
    if (inPump_)
        timedStartsAfterPump_ = true;
    else
        BeginTimedPart();
}

void UnattendedRun::BeginTimedPart()
{
    timed_ = true;
    tickSpansTimedStart_ = true;
    timedStart_ = timedLastFrameEnd_ = Clock::now();
    if (presented_ && presented_->Impossible().empty()) {
        presented_->Begin();
        counting_ = true;
    }
}

void UnattendedRun::EndTimedPart()
{
    if (!timed_)
        return;
    timed_ = false;
    CaseRun& run = report_.runs.back();
    if (run.frames > 0)
        run.elapsedSeconds = std::chrono::duration<double>(timedLastFrameEnd_ - timedStart_).count();
    if (counting_) {
        counting_ = false;
        run.presented->frames = presented_->End();
        run.presented->impossible = presented_->Impossible();
    }
    writer_->RunEnded(report_);
}

void UnattendedRun::EndTimedPartAndGoOn()
{
    EndTimedPart();
    NextRun();
}

void UnattendedRun::End()
{
    if (Form1 == nullptr || !Form1->OnKeyDown)
        return;
    std::uint16_t key = kReturnKey;
    Form1->OnKeyDown(Form1, key, 0);
}

void UnattendedRun::Fail(const std::string& message)
{
    if (report_.failure)
        return;
    report_.failure = ReportText(message);
    SayError(*report_.failure);
    End();
}

void UnattendedRun::Signalled(int signal)
{
    // The first end's reason stands: a run that a failure is ending, or a signal, ends as it is.
    if (report_.signal != 0 || report_.failure)
        return;
    report_.signal = signal;
    report_.failure = std::string("ended by ") + TerminationSignals::Name(signal);
    SayError(*report_.failure);
    End();
}

void UnattendedRun::Ticked()
{
    const std::optional<std::int64_t> figure = CaptionFigure(Form1->Caption());
    if (!figure || !writer_)
        return;
    report_.ticks.push_back(*figure);
    if (timed_ && !std::exchange(tickSpansTimedStart_, false))
        report_.runs.back().ticks.push_back(*figure);
    if (!started_ || startedSinceTick_)
        report_.leadingTicks = report_.ticks.size();
    startedSinceTick_ = false;
    writer_->Tick(report_.ticks.size(), *figure);
    // A report that cannot be written makes the rest of the run pointless.
    if (!destination_->Problem().empty())
        End();
}

void UnattendedRun::PumpStarting()
{
    // The frame has drawn the sprite at its new place; a resize in the pump may paint it over.
    spriteShown_ = true;
    inPump_ = true;
    if (counting_)
        frameOutOfView_ = FrameOutOfView();
}

void UnattendedRun::PumpFinished()
{
    inPump_ = false;
    ++report_.frames;
    lastFrameEnd_ = Clock::now();
    if (std::exchange(timedStartsAfterPump_, false)) {
        BeginTimedPart();
        return;
    }
    if (counting_) {
        presented_->FrameEnded();
        std::optional<PresentedCount>& count = timed_ ? report_.runs.back().presented : report_.presented;
        count->outOfView += frameOutOfView_ ? 1 : 0;
    }
    if (options_.cases) {
        if (!timed_)
            return;
        CaseRun& run = report_.runs.back();
        ++run.frames;
        timedLastFrameEnd_ = lastFrameEnd_;
        if (options_.frames && run.frames == *options_.frames) {
            // Outside any dispatch of the toolkit: a failure of the next case's choice ends the run here.
            try {
                EndTimedPartAndGoOn();
            } catch (const std::bad_alloc&) {
                Fail(FailureText::OutOfMemory);
            } catch (const std::exception& failure) {
                Fail(failure.what());
            }
        }
        return;
    }
    if (options_.frames && report_.frames == *options_.frames)
        End();
}

Validation UnattendedRun::Validate() const
{
    Validation validation;
    const ClientAreaPixels read = ReadClientArea(*Form1);
    if (!read.impossible.empty()) {
        validation.outcome = ValidationOutcome::Impossible;
        validation.reason = read.impossible;
        return validation;
    }
    const PixelBuffer none;
    const bool spriteDrawn = spriteShown_ && Sprite != nullptr && SpriteBuffer != nullptr && !SpriteBuffer->Empty();
    std::optional<SceneSprite> sprite;
    if (spriteDrawn)
        sprite.emplace(SceneSprite{Sprite->Pixels(), Sprite->Keyed(), SpriteX, SpriteY});
    const PixelBuffer expected = ExpectedScene(read.pixels.Width(), read.pixels.Height(),
                                               Backdrop != nullptr ? Backdrop->Pixels() : none, sprite);
    validation.difference = CompareScene(expected, read.pixels);
    validation.outcome = validation.difference.differingPixels == 0 ? ValidationOutcome::Ok : ValidationOutcome::Mismatch;
    return validation;
}

void UnattendedRun::CollectTimes()
{
    if (started_ && report_.frames > 0)
        report_.elapsedSeconds = std::chrono::duration<double>(lastFrameEnd_ - startTime_).count();
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) == 0) {
        report_.cpuUserSeconds = Seconds(usage.ru_utime);
        report_.cpuSystemSeconds = Seconds(usage.ru_stime);
    }
}

void UnattendedRun::ReportIfUnfinished()
{
    if (current == nullptr || current->writer_ == nullptr || current->finished_)
        return;
    current->CollectTimes();
    current->report_.failure = "the toolkit ended the program";
    if (const char* reason = TApplication::ToolkitEndReason())
        current->report_.failure->append(": ").append(reason);
    current->WriteReport();
}

int UnattendedRun::WriteReport()
{
    finished_ = true;
    // The run has ended and its report is settled. Writing it may wait, for a FIFO's reader or a full
    // pipe, and a signal then must end the program as it ends any Unix tool that waits so.
    signals_.reset();
    writer_->Finish(report_);
    stream_->flush();
    destination_->Close();
    if (const std::string& problem = destination_->Problem(); !problem.empty()) {
        SayError(problem);
        return ExitFailure;
    }
    return report_.Exit();
}

int UnattendedRun::Finish()
{
    Application->SetPumpObserver(nullptr);
    deadline_.reset();
    phaseTimer_.reset();
    if (writer_ == nullptr)
        return ExitDone;
    // After the event loop no box may report a failure: memory that runs out while the results are
    // gathered and written leaves the previous report where it was, and says so in one line.
    try {
        return GatherAndWrite();
    } catch (const std::bad_alloc&) {
        SayOutOfMemory();
        return ExitFailure;
    }
}

int UnattendedRun::GatherAndWrite()
{
    CollectTimes();
    // A suite ended early (a failure, a signal) reports the run it was in as far as it came.
    if (timed_)
        EndTimedPart();
    if (counting_) {
        counting_ = false;
        report_.presented->frames = presented_->End();
        report_.presented->impossible = presented_->Impossible();
    }
    presented_.reset();
    const WindowSystemDescription windowSystem = DescribeWindowSystem();
    report_.screen = ScreenFacts{windowSystem.name, windowSystem.screenWidth, windowSystem.screenHeight,
                                 windowSystem.screenDepth};
    report_.windowSystem = windowSystem;
    if (Form1 != nullptr) {
        report_.clientWidth = Form1->ClientWidth();
        report_.clientHeight = Form1->ClientHeight();
        report_.sprite = CheckedSize();
        report_.keyed = Form1->transparent1->Checked();
        report_.presentation = PresentationPath(*Form1);
        if (options_.validate && !report_.failure)
            report_.validation = Validate();
    }
    return WriteReport();
}
