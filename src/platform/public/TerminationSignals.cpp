// The signals through a pipe of the process's own, read by a socket notifier in the event loop.
#include "TerminationSignals.h"

#include "Dispatch.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::array kSignals{SIGINT, SIGTERM, SIGHUP};

// The handler's only state: the pipe's write end, for the one instance.
volatile sig_atomic_t signalPipe = -1;

void NoteSignal(int signal)
{
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    // A full pipe holds signals enough: one more byte would tell nothing new.
    [[maybe_unused]] const ssize_t written = write(signalPipe, &number, 1);
    errno = savedErrno;
}

} // namespace

struct TerminationSignals::Impl {
    std::array<int, 2> pipe{-1, -1};
    QPointer<QSocketNotifier> notifier;
    std::function<void(int)> call;

    void ReadSignals()
    {
        unsigned char number = 0;
        while (read(pipe[0], &number, 1) == 1)
            Dispatch([&] { call(number); });
    }
};

TerminationSignals::TerminationSignals() : impl_(std::make_unique<Impl>())
{
    if (pipe2(impl_->pipe.data(), O_NONBLOCK | O_CLOEXEC) != 0)
        return; // no pipe, no catching: the signals keep their default behaviour
    signalPipe = impl_->pipe[1];
    struct sigaction action {};
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    // System calls in progress (the X connection's reads and writes) go on.
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals)
        sigaction(signal, &action, nullptr);
}

TerminationSignals::~TerminationSignals()
{
    if (impl_->pipe[0] < 0)
        return;
    for (const int signal : kSignals)
        std::signal(signal, SIG_DFL);
    delete impl_->notifier.data();
    signalPipe = -1;
    close(impl_->pipe[0]);
    close(impl_->pipe[1]);
}

void TerminationSignals::Deliver(std::function<void(int signal)> call)
{
    impl_->call = std::move(call);
    if (impl_->pipe[0] < 0 || impl_->notifier)
        return;
    // The application owns the notifier, which must not outlive it.
    impl_->notifier = new QSocketNotifier(impl_->pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(impl_->notifier.data(), &QSocketNotifier::activated,
                     [impl = impl_.get()] { impl->ReadSignals(); });
}

const char* TerminationSignals::Name(int signal)
{
    switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "a signal";
    }
}
