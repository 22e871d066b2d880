// The form's window on Qt: the client view's surface, its presentation, and the toolkit's events.
#include "FormWindow.h"

#include "CriticalBox.h"
#include "Dispatch.h"
#include "Menu.h"
#include "PresenterFactory.h"
#include "QtRect.h"
#include "ToolkitAccess.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QTimer>
#include <QWindow>

namespace {

// The virtual-key code of a key: Return and keypad Enter are both 13.
std::uint16_t VirtualKey(int key)
{
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return std::uint16_t(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return std::uint16_t(112 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return 0;
    }
}

TShiftState ShiftState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    TShiftState state = 0;
    if (modifiers & Qt::ShiftModifier) state |= ssShift;
    if (modifiers & Qt::AltModifier) state |= ssAlt;
    if (modifiers & Qt::ControlModifier) state |= ssCtrl;
    if (buttons & Qt::LeftButton) state |= ssLeft;
    if (buttons & Qt::RightButton) state |= ssRight;
    if (buttons & Qt::MiddleButton) state |= ssMiddle;
    return state;
}

} // namespace

ClientView::ClientView(FormWindow& window) : QWidget(&window), window_(window)
{
    // Every pixel comes from the surface: the toolkit must neither clear nor fill behind it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

QPaintEngine* ClientView::paintEngine() const
{
    return window_.PaintsOnScreen() ? nullptr : QWidget::paintEngine();
}

// Every event handler below enters the layer through Dispatch: a failure in it, an allocation of the
// surface included, is reported and the program goes on; none reaches Qt's event loop.

void ClientView::paintEvent(QPaintEvent* event)
{
    Dispatch([&] { window_.PaintView(event->region()); });
}

void ClientView::resizeEvent(QResizeEvent*)
{
    Dispatch([this] { window_.SyncSurface(); });
}

void ClientView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        leftPressed_ = true;
}

void ClientView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !leftPressed_)
        return;
    leftPressed_ = false;
    if (rect().contains(event->position().toPoint()))
        Dispatch([this] { window_.RaiseClick(); });
}

void WindowCanvas::Changed(const TRect& area)
{
    window_.SurfaceChanged(area);
}

TRect WindowCanvas::Bounds() const
{
    return window_.DrawsStraight() ? TRect{0, 0, window_.ClientWidth(), window_.ClientHeight()} : TCanvas::Bounds();
}

bool WindowCanvas::Hold(const CanvasOperation& operation, const TRect& part)
{
    if (!window_.DrawsStraight())
        return false;
    // A hidden window keeps nothing: its first expose repaints it through OnPaint.
    if (!window_.View().isVisible())
        return true;
    BecomeHolder();
    if (!held_.Hold(operation, part)) {
        CarryOutHeld();
        BecomeHolder();
        held_.Hold(operation, part);
    }
    return true;
}

void WindowCanvas::CarryOutHeld()
{
    if (held_.Empty())
        return;
    // The held operations as the presenter has them carried out, each within the band it fills.
    class HeldOperations final : public StraightDrawing {
    public:
        HeldOperations(const WindowCanvas& canvas) : canvas_(canvas) {}
        void Into(const PixelTarget& target, const TRect& band) const override
        {
            canvas_.PerformInOrder(canvas_.held_.Operations(), canvas_.held_.Parts(), target, band, 0, 0);
        }

    private:
        const WindowCanvas& canvas_;
    };
    window_.DrawStraight(held_.Area(), HeldOperations(*this));
    held_.Clear();
    StopHolding();
}

// Sets the window's mode for a scope, and puts the previous one back however the scope ends.
class FormWindow::ModeScope {
public:
    ModeScope(Mode& mode, Mode now) : mode_(mode), before_(mode) { mode_ = now; }
    ~ModeScope() { mode_ = before_; }
    ModeScope(const ModeScope&) = delete;
    ModeScope& operator=(const ModeScope&) = delete;

private:
    Mode& mode_;
    Mode before_;
};

FormWindow::FormWindow(TCustomForm& form)
    : form_(form), view_(new ClientView(*this)), canvas_(*this, surface_), presenter_(MakePresenter(*view_, surface_))
{
    setCentralWidget(view_);
    // The menu bar stays in the window also on desktops with a global menu.
    menuBar()->setNativeMenuBar(false);
    SyncSurface();
}

FormWindow::~FormWindow()
{
    // While the presenter that carries them out still exists.
    canvas_.CarryOutHeld();
}

void FormWindow::SetTitle(const std::string& title)
{
    setWindowTitle(QString::fromStdString(title));
}

void FormWindow::ShowIn(TWindowState state)
{
    switch (state) {
    case TWindowState::wsNormal: show(); break;
    case TWindowState::wsMinimized: showMinimized(); break;
    case TWindowState::wsMaximized: showMaximized(); break;
    }
}

void FormWindow::SwitchTo(TWindowState state)
{
    if (!isVisible())
        return;
    switch (state) {
    case TWindowState::wsNormal: showNormal(); break;
    case TWindowState::wsMinimized: showMinimized(); break;
    case TWindowState::wsMaximized: showMaximized(); break;
    }
}

void FormWindow::AttachMenu(TMainMenu* menu)
{
    menuBar()->clear();
    if (menu != nullptr)
        ToolkitAccess::AttachMenu(*menu, *menuBar());
}

void FormWindow::LayOut()
{
    ensurePolished();
    if (layout() != nullptr)
        layout()->activate();
    SyncSurface();
}

void FormWindow::ShowCriticalBox(const std::string& title, const std::string& message)
{
    ::ShowCriticalBox(title, message, isVisible() ? this : nullptr);
}

void FormWindow::SyncSurface()
{
    if (presenter_->DrawsStraight())
        return;
    const QSize size = view_->size();
    if ((size.width() == surface_.Width() && size.height() == surface_.Height()) || size == refusedSize_)
        return;
    try {
        surface_.Resize(size.width(), size.height(), PixelOf(form_.Color()));
    } catch (...) {
        refusedSize_ = size;
        throw;
    }
    refusedSize_ = QSize();
    presenter_->Resized();
}


void FormWindow::SurfaceChanged(const TRect& area)
{
    if (mode_ != Mode::Drawing || !view_->isVisible() || presenter_->DrawsStraight())
        return;
    const ModeScope presenting(mode_, Mode::Presenting);
    presenter_->Present(area);
}

void FormWindow::PaintView(const QRegion& region)
{
    if (mode_ == Mode::Presenting) {
        // Qt's repaint path showing a present, once per frame: into the kept vector.
        ToTRects(region, presentArea_);
        presenter_->Paint(presentArea_);
        return;
    }
    // The window system's request. A vector of its own: OnPaint may open a box, whose event loop brings
    // paint events of its own.
    std::vector<TRect> area;
    ToTRects(region, area);
    RepaintFromSystem(area);
    presenter_->Paint(area);
}

void FormWindow::RepaintFromSystem(std::span<const TRect> area)
{
    SyncSurface();
    const ModeScope repainting(mode_, Mode::Repainting);
    canvas_.ClipTo(area);
    canvas_.Fill(canvas_.Bounds(), form_.Color());
    if (form_.OnPaint)
        Dispatch([this] { form_.OnPaint(&form_); });
    canvas_.Unclip();
}

QRect FormWindow::OuterGeometry() const
{
    // QWidget::frameGeometry() keeps the frame margins of the last move or resize. A window manager may
    // change the frame after that (openbox does when it maximizes), and the outer size would then stay
    // wrong until the next move or resize; the window handle follows every change of the frame.
    const QWindow* handle = windowHandle();
    return handle != nullptr ? handle->frameGeometry() : frameGeometry();
}

void FormWindow::SetNormalBounds(int left, int top, int width, int height)
{
    normalBounds_ = QRect(left, top, width, height);
    if (!isVisible()) {
        // The frame is not known before the window system has one; the first restore corrects it.
        move(normalBounds_.topLeft());
        resize(normalBounds_.size());
    }
}

void FormWindow::ApplyNormalBoundsOnce()
{
    // Maximized or minimized again before the delay ran out: a resize now would leave the toolkit's idea
    // of the size apart from the window system's, which keeps the window as its state wants it. The
    // next restore tries again.
    if (normalBoundsApplied_ || windowHandle() == nullptr || windowState() != Qt::WindowNoState)
        return;
    normalBoundsApplied_ = true;
    const QMargins frame = windowHandle()->frameMargins();
    move(normalBounds_.topLeft());
    resize(normalBounds_.width() - frame.left() - frame.right(), normalBounds_.height() - frame.top() - frame.bottom());
}

void FormWindow::RaiseResize()
{
    // The surface has its new size before OnResize draws.
    SyncSurface();
    if (form_.OnResize)
        form_.OnResize(&form_);
}

void FormWindow::RaiseClick()
{
    if (form_.OnClick)
        form_.OnClick(&form_);
}

void FormWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    Dispatch([this] { RaiseResize(); });
}

void FormWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const Qt::WindowStates before = static_cast<QWindowStateChangeEvent*>(event)->oldState();
    // Minimizing and restoring from it change no widget size, so no resize event tells of them.
    if ((before ^ windowState()) & Qt::WindowMinimized)
        Dispatch([this] { RaiseResize(); });
    if (windowState() == Qt::WindowNoState && !normalBoundsApplied_)
        // The frame margins of the normal state are known only once the window system has applied it.
        QTimer::singleShot(50, this, [this] { Dispatch([this] { ApplyNormalBoundsOnce(); }); });
}

void FormWindow::keyPressEvent(QKeyEvent* event)
{
    Dispatch([&] {
        std::uint16_t key = VirtualKey(event->key());
        if (form_.OnKeyDown)
            form_.OnKeyDown(&form_, key, ShiftState(event->modifiers(), QGuiApplication::mouseButtons()));
    });
}

void FormWindow::closeEvent(QCloseEvent* event)
{
    // The form decides; the window itself stays where it is until the program ends.
    event->ignore();
    Dispatch([this] { form_.Close(); });
}
