// The run driven by the command line: options raised through the program's handlers, ticks and frames
// counted, the report written, the window validated.
#include "UnattendedRun.h"

#include "ErrorLine.h"
#include "Exception.h"
#include "FrameRate.h"
#include "MachineFacts.h"
#include "MenuChoice.h"
#include "Unit1.h"
#include "WindowSystem.h"

#include <charconv>
#include <cstdlib>
#include <new>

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

} // namespace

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
    if (options_.cases)
        suite_.emplace(options_, report_, *writer_, [this] { End(); },
                       [this](const std::string& message) { Fail(message); });
    else if (options_.countPresented)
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
    CallWhenShown(*Form1, [this] { WindowShown(); });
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
            if (presented_ && !suite_)
                presented_->Begin();
        }
        click(sender);
    };
    const TNotifyEvent resize = Form1->OnResize;
    Form1->OnResize = [this, resize](TObject* sender) {
        spriteShown_ = false;
        resize(sender);
    };
}

void UnattendedRun::WindowShown()
{
    // A signal that came before the window showed has ended the run already.
    if (report_.signal != 0)
        return;
    if (options_.countPresented) {
        presented_.emplace(*Form1);
        if (report_.presented)
            report_.presented->impossible = presented_->Impossible();
    }
    if (suite_) {
        suite_->WindowShown(presented_ ? &*presented_ : nullptr);
        return;
    }
    if (options_.seconds)
        deadline_.CallAfter(*options_.seconds, [this] { End(); });
    if (options_.opaque)
        Pick(Form1->transparent1);
    // A size choice starts the animation itself, as the menu's does.
    if (options_.sprite)
        Pick(SizeItem(*options_.sprite));
    else if (options_.start)
        Form1->OnClick(Form1);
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
    if (suite_)
        suite_->Ticked(*figure);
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
    if (presented_)
        presented_->FrameDrawn();
    if (suite_)
        suite_->PumpStarting();
}

void UnattendedRun::PumpFinished()
{
    ++report_.frames;
    lastFrameEnd_ = Clock::now();
    if (suite_) {
        suite_->PumpFinished(lastFrameEnd_);
        return;
    }
    if (presented_)
        presented_->FrameEnded(*report_.presented);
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
    deadline_.Cancel();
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
    if (suite_)
        suite_->End();
    else if (presented_)
        presented_->End(*report_.presented);
    presented_.reset();
    const WindowSystemDescription windowSystem = DescribeWindowSystem();
    report_.screen = ScreenFacts{windowSystem.name, windowSystem.screenWidth, windowSystem.screenHeight,
                                 windowSystem.screenDepth};
    report_.windowSystem = windowSystem;
    if (Form1 != nullptr) {
        report_.clientWidth = Form1->ClientWidth();
        report_.clientHeight = Form1->ClientHeight();
        report_.sprite = CheckedSizeName();
        report_.keyed = Form1->transparent1->Checked();
        report_.presentation = PresentationPath(*Form1);
        if (options_.validate && !report_.failure)
            report_.validation = Validate();
    }
    return WriteReport();
}
