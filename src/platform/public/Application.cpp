// The application on Qt: start-up of the toolkit, the event loop and its pump, the failure report.
#include "Application.h"

#include "CriticalBox.h"
#ifdef FRAMOLUX_HAVE_XCB
#include "ConnectionLoss.h"
#endif
#include "Dispatch.h"
#include "Exception.h"
#include "FormPort.h"
#include "MenuLoop.h"
#include "ScreenCheck.h"
#include "ToolkitAccess.h"
#include "ToolkitEnd.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QProxyStyle>
#include <QStyleFactory>

#include <csignal>
#include <utility>

TApplication* Application = nullptr;

namespace {

// Alt alone would leave the menu bar holding the focus, and the next Return would open a menu instead
// of reaching the window. Access keys (Alt+E) keep working without it.
class AccessKeyStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_MenuBar_AltKeyNavigation)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// The program's icon in every size that its build embedded under :/icon; null where nothing is embedded.
QIcon EmbeddedIcon()
{
    QIcon icon;
    for (const QFileInfo& file : QDir(QStringLiteral(":/icon")).entryInfoList(QDir::Files))
        icon.addFile(file.filePath());
    return icon;
}

} // namespace

struct TApplication::Impl {
    // The toolkit keeps references to both for its lifetime.
    int argc = 0;
    std::vector<char*> argv;
    std::unique_ptr<QApplication> toolkit;
    // The window of every form alive, in the order the forms were made.
    std::vector<std::pair<const TCustomForm*, FormPort*>> windows;

    FormPort* WindowOf(const TCustomForm* form) const
    {
        for (const auto& [owner, window] : windows)
            if (owner == form)
                return window;
        return nullptr;
    }
};

void ToolkitAccess::AddWindow(TApplication& application, const TCustomForm& form, FormPort& window)
{
    application.impl_->windows.emplace_back(&form, &window);
}

void ToolkitAccess::RemoveWindow(TApplication& application, const FormPort& window)
{
    std::erase_if(application.impl_->windows, [&](const auto& entry) { return entry.second == &window; });
}

void ToolkitAccess::SetPumpClock(TApplication& application, std::chrono::steady_clock::time_point (*now)())
{
    application.now_ = now;
}

void ReportToApplication(const std::exception& failure)
{
    Application->HandleException(failure);
}

TApplication::TApplication(int argc, char** argv) : TComponent(nullptr), impl_(std::make_unique<Impl>())
{
    // One picture pixel per device pixel, whatever the desktop's scaling.
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    // The frame loop pumps events once per frame: Qt's own dispatcher does that in about two thirds of
    // the time of the GLib one (measured 2026-12-18 on xcb: 0.9 against 1.35 microseconds per empty pump).
    qputenv("QT_NO_GLIB", "1");
    // A write to a window system that has gone away fails with EPIPE, which the connection turns into
    // its error state and the layer into its report, instead of a signal that ends the program silently.
    std::signal(SIGPIPE, SIG_IGN);
    static char fallbackName[] = "framolux";
    impl_->argv.push_back(argc > 0 && argv != nullptr && argv[0] != nullptr ? argv[0] : fallbackName);
    for (int i = 1; i < argc; ++i)
        impl_->argv.push_back(argv[i]);
    impl_->argv.push_back(nullptr);
    impl_->argc = int(impl_->argv.size()) - 1;
    // The menu bar stays in the window, also on desktops with a global menu: the toolkit then never asks
    // the session bus for one.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    // From the toolkit's start on: a thread it cannot start would hold it, and the program, for ever.
    EndOnHopelessToolkitWarnings();
    impl_->toolkit = std::make_unique<QApplication>(impl_->argc, impl_->argv.data());
#ifdef FRAMOLUX_HAVE_XCB
    EndLostConnectionsAlike();
#endif
    QApplication::setStyle(new AccessKeyStyle(QStyleFactory::create("Fusion")));
    // Test programs built on this layer embed no icon and keep the toolkit's default.
    if (const QIcon icon = EmbeddedIcon(); !icon.isNull())
        QApplication::setWindowIcon(icon);
    // The program ends through Terminate alone, never because a window closed.
    QApplication::setQuitOnLastWindowClosed(false);
    // What handlers drew reaches the window system before the loop waits for the next event.
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     [this] { Dispatch([this] { FlushForms(); }); });
    Application = this;
}

TApplication::~TApplication()
{
    DestroyComponents();
    Application = nullptr;
}

int TApplication::Execute(void (*entry)()) noexcept
{
    try {
        try {
            entry();
            return 0;
        } catch (const UnpaintableScreen& failure) {
            ReportUnpaintableScreen(Title(), failure);
        } catch (const std::bad_alloc&) {
            ShowCriticalBox("Application Error", FailureText::OutOfMemory, nullptr);
        } catch (const std::exception& failure) {
            ShowCriticalBox("Application Error", failure.what(), nullptr);
        }
    } catch (const std::exception& failure) {
        // The box itself failed, for want of memory most likely.
        ReportLastResort(failure);
    }
    return 1;
}

void TApplication::Initialize()
{
    CheckScreenPaintable();
}

void TApplication::AdoptForm(TComponent* component, TCustomForm* form)
{
    Adopt(std::unique_ptr<TComponent>(component));
    if (mainForm_ == nullptr)
        mainForm_ = form;
}

void TApplication::Run()
{
    if (FormPort* window = impl_->WindowOf(mainForm_))
        window->ShowForm();
    if (!terminated_)
        QApplication::exec();
}

void TApplication::ProcessMessages()
{
    if (pumpObserver_ != nullptr)
        pumpObserver_->PumpStarting();
    EndFrameAndPump();
    if (pumpObserver_ != nullptr)
        pumpObserver_->PumpFinished();
}

void TApplication::EndFrameAndPump()
{
    // Sending a frame costs a system call and the server's wake-up, and looking for events costs another
    // system call and the toolkit's dispatch: at small sizes each costs more than the pixels. The frame's
    // puts are queued all the same, so the server still draws every frame, and 1 ms is far below what a
    // person notices of a key or a click.
    constexpr auto kLongestWait = std::chrono::milliseconds(1);
    const auto now = now_();
    EndFormFrames();
    if (unsentFrames_++ == 0)
        firstUnsent_ = now;
    if (unsentFrames_ >= frameBatch_ || now - firstUnsent_ >= kLongestWait) {
        FlushForms();
        unsentFrames_ = 0;
    }
    if (now - lastPump_ < kLongestWait) {
        // A menu that opened outside a dispatch (from the program's own call) is modal all the same.
        WaitWhileMenuOpen();
        return;
    }
    lastPump_ = now;
    // The toolkit's dispatch sends what is queued, the unsent frames included.
    QApplication::processEvents(QEventLoop::AllEvents);
    // A menu opened in this pump is modal: no frame is drawn until it closes, and ticks meanwhile count
    // none.
    WaitWhileMenuOpen();
    FlushForms();
    unsentFrames_ = 0;
}

void TApplication::FlushForms()
{
    for (const auto& [form, window] : impl_->windows)
        window->Flush();
}

void TApplication::EndFormFrames()
{
    for (const auto& [form, window] : impl_->windows)
        window->EndFrame();
}

const char* TApplication::ToolkitEndReason() noexcept
{
    return ::ToolkitEndReason();
}

void TApplication::Terminate()
{
    terminated_ = true;
    // Ends exec() once control is back in it; processEvents() goes on working meanwhile.
    QApplication::exit(0);
}

void TApplication::HandleException(const std::exception& failure)
{
    if (OnException)
        OnException(this, failure);
    else
        ShowException(failure.what());
}

void TApplication::ShowException(const std::string& message)
{
    if (FormPort* window = impl_->WindowOf(mainForm_))
        window->ShowCriticalBox(Title(), message);
    else
        ShowCriticalBox(Title(), message, nullptr);
}

std::string TApplication::Title() const
{
    return QFileInfo(QApplication::applicationFilePath()).completeBaseName().toStdString();
}
