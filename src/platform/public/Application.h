// The application object: toolkit start-up, the event loop, termination and the failure report.
#pragma once

#include "Component.h"

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

class TCustomForm;

// Told where each pump of ProcessMessages begins and ends, so that a frame's own work can be told apart
// from the toolkit's event dispatch between frames.
struct PumpObserver {
    virtual void PumpStarting() = 0;
    virtual void PumpFinished() = 0;

protected:
    ~PumpObserver() = default;
};

using TExceptionEvent = std::function<void(TObject* Sender, const std::exception& E)>;

class TApplication : public TComponent {
public:
    // Starts the toolkit with the arguments meant for it and makes this the Application.
    TApplication(int argc, char** argv);
    ~TApplication() override;

    // Runs the program entry; a failure that leaves it gets the last-resort report and exit code 1.
    int Execute(void (*entry)()) noexcept;

    // Checks that the toolkit can paint the screen: a failure that Execute reports in a box of the
    // window system's own where the toolkit's would stay black.
    void Initialize();

    // Stores the new form in reference before constructing it; the first form becomes the main form.
    template <typename Form>
    void CreateForm(Form*& reference);

    // Shows the main form in its WindowState and dispatches events until Terminate; then returns.
    void Run();
    // Ends a frame and handles the pending events, returning without waiting for one; a menu opened
    // meanwhile is modal, and the call returns once it has closed. The frame's drawing goes to the window
    // system as the frame ends, or with a batch of more than one frame, batch at a time and at the latest
    // 1 ms after the first unsent one. The events are handled at the first call and then at least every
    // 1 ms, at the call that comes after it: a call in a loop of frames handles them about every 1 ms.
    void ProcessMessages();
    // Frames sent together, at least 1 (the default: every frame is sent as it ends).
    void SetFrameBatch(int frames) { frameBatch_ = frames > 1 ? frames : 1; }
    // The observer hears of every ProcessMessages: first thing, and last; nullptr removes it.
    void SetPumpObserver(PumpObserver* observer) { pumpObserver_ = observer; }
    PumpObserver* CurrentPumpObserver() const { return pumpObserver_; }
    // Records the request to end; Run returns once control is back in its own loop.
    void Terminate();
    bool Terminated() const { return terminated_; }
    // Why the program is ending under the toolkit's feet, outside the event loop (the connection to the
    // display lost, a thread the toolkit could not start), for what runs at exit; nullptr otherwise.
    static const char* ToolkitEndReason() noexcept;

    // Passes the failure to OnException where one is set, else to ShowException.
    void HandleException(const std::exception& failure);
    void ShowException(const std::string& message);

    // The program file's name without folder or extension.
    std::string Title() const;
    TCustomForm* MainForm() const { return mainForm_; }

    TExceptionEvent OnException;

private:
    friend class ToolkitAccess;
    // The new form, as the component the application owns and as the form it is.
    void AdoptForm(TComponent* component, TCustomForm* form);
    // Every form's window ends its frame and sends what it queued for the window system.
    void FlushForms();
    // Every form's window ends its frame: what it drew is queued for the window system, unsent.
    void EndFormFrames();
    // ProcessMessages between the observer's two calls.
    void EndFrameAndPump();

    // The clock of the pump's batches and its looks for events: steady_clock's, or a test's.
    using PumpClock = std::chrono::steady_clock::time_point (*)();

    struct Impl;
    std::unique_ptr<Impl> impl_;
    TCustomForm* mainForm_ = nullptr;
    PumpObserver* pumpObserver_ = nullptr;
    int frameBatch_ = 1;
    int unsentFrames_ = 0;
    std::chrono::steady_clock::time_point firstUnsent_;
    std::chrono::steady_clock::time_point lastPump_;
    PumpClock now_ = &std::chrono::steady_clock::now;
    bool terminated_ = false;
};

extern TApplication* Application;

template <typename Form>
void TApplication::CreateForm(Form*& reference)
{
    void* storage = ::operator new(sizeof(Form));
    reference = static_cast<Form*>(storage);
    try {
        new (storage) Form(this);
    } catch (...) {
        reference = nullptr;
        ::operator delete(storage);
        throw;
    }
    AdoptForm(reference, reference);
}
