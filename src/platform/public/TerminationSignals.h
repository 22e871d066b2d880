// SIGINT, SIGTERM and SIGHUP turned into a call on the event thread, so that a run can end as it would
// by hand, between two frames.
#pragma once

#include <functional>
#include <memory>

// While an instance lives the three signals are caught. The handler only notes the signal; the call
// runs from the event loop, once Deliver has named it, when the loop next handles events (within a
// millisecond in the animation). Every signal is caught, repeats included: `timeout` sends its signal
// to the program and then to its whole process group, so a second one must not end the program midway.
// At most one instance at a time.
class TerminationSignals {
public:
    TerminationSignals();
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // The call for every signal caught, earlier ones included. Needs the Application; a failure in
    // the call is reported as every handler's is.
    void Deliver(std::function<void(int signal)> call);

    // "SIGINT", "SIGTERM" or "SIGHUP".
    static const char* Name(int signal);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
