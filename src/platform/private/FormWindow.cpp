// The form's window on Qt: its geometry and state, the menu bar, repaints, and the toolkit's events.
#include "FormWindow.h"

#include "CriticalBox.h"
#include "Dispatch.h"
#include "Menu.h"
#include "QtRect.h"
#include "ToolkitAccess.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QTimer>
#include <QWindow>

#include <vector>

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

FormWindow::FormWindow(FormEvents& form) : form_(form), view_(new ClientView(*this, *this)), canvas_(*view_)
{
    setCentralWidget(view_);
    // The menu bar stays in the window also on desktops with a global menu.
    menuBar()->setNativeMenuBar(false);
    SyncSurface();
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
    geometryWatch_.MarkChanged();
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
    geometryWatch_.MarkChanged();
}

void FormWindow::Hide()
{
    hide();
    geometryWatch_.MarkChanged();
}

void FormWindow::AttachMenu(TMainMenu* menu)
{
    menuBar()->clear();
    if (menu != nullptr)
        ToolkitAccess::AttachMenu(*menu, *menuBar());
    geometryWatch_.MarkChanged();
}

void FormWindow::LayOut()
{
    ensurePolished();
    if (layout() != nullptr)
        layout()->activate();
    SyncSurface();
    geometryWatch_.MarkChanged();
}

void FormWindow::ShowCriticalBox(const std::string& title, const std::string& message)
{
    ::ShowCriticalBox(title, message, isVisible() ? this : nullptr);
}

void FormWindow::Flush()
{
    canvas_.EndFrame();
    connection_.Send();
}

void FormWindow::SyncSurface()
{
    canvas_.Resize(view_->width(), view_->height(), form_.Color());
}

void FormWindow::PaintRequested(const QRegion& region)
{
    // A vector of its own: OnPaint may open a box, whose event loop brings paint events of its own.
    std::vector<TRect> area;
    ToTRects(region, area);
    SyncSurface();
    canvas_.ClipTo(area);
    Canvas().Fill(canvas_.Area(), form_.Color());
    Dispatch([this] { form_.Paint(); });
    canvas_.Unclip();
    // Inside the paint event, so that the toolkit's painting shows it.
    canvas_.EndFrame();
}

QRect FormWindow::OuterGeometry() const
{
    // QWidget::frameGeometry() keeps the frame margins of the last move or resize. A window manager may
    // change the frame after that (openbox does when it maximizes), and the outer size would then stay
    // wrong until the next move or resize; the window handle follows every change of the frame.
    if (geometryWatch_.TakeChanged()) {
        const QWindow* handle = windowHandle();
        outerGeometry_ = handle != nullptr ? handle->frameGeometry() : frameGeometry();
    }
    return outerGeometry_;
}

void FormWindow::SetNormalBounds(int left, int top, int width, int height)
{
    normalBounds_ = QRect(left, top, width, height);
    if (!isVisible()) {
        // The frame is not known before the window system has one; the first restore corrects it.
        move(normalBounds_.topLeft());
        resize(normalBounds_.size());
        geometryWatch_.MarkChanged();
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
    geometryWatch_.MarkChanged();
}

void FormWindow::RaiseResize()
{
    SyncSurface();
    form_.Resize();
}

bool FormWindow::event(QEvent* event)
{
    // A move, a resize, a change of state or screen: every event the window gets, the toolkit's own
    // included, may come with another geometry.
    geometryWatch_.MarkChanged();
    return QMainWindow::event(event);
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
        form_.KeyDown(key, ShiftState(event->modifiers(), QGuiApplication::mouseButtons()));
    });
}

void FormWindow::closeEvent(QCloseEvent* event)
{
    // The form decides; the window itself stays where it is until the program ends.
    event->ignore();
    Dispatch([this] { form_.Close(); });
}
