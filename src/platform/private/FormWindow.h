// The toolkit side of a form: the top-level window, its menu bar, client view and canvas, and its events.
//
// The form reaches Qt through this class alone, and the window the form only through FormEvents.
#pragma once

#include "ClientView.h"
#include "FormEvents.h"
#include "FormPort.h"
#include "GeometryWatch.h"
#include "ToolkitConnection.h"
#include "WindowCanvas.h"
#include "WindowState.h"

#include <QMainWindow>
#include <QRect>

#include <string>

class TCanvas;
class TMainMenu;

class FormWindow final : public QMainWindow, public FormPort, private ClientView::Events {
public:
    explicit FormWindow(FormEvents& form);

    TCanvas& Canvas() { return canvas_.Canvas(); }
    ClientView& View() { return *view_; }

    // The form's verbs.
    void SetTitle(const std::string& title);
    // Shows the window in the state.
    void ShowIn(TWindowState state);
    // Puts a shown window in the state; a hidden one keeps it for when it shows.
    void SwitchTo(TWindowState state);
    bool Shown() const { return isVisible(); }
    void Hide();
    // Shows the menu's items in the menu bar; nullptr leaves the bar empty.
    void AttachMenu(TMainMenu* menu);
    // Lays the window out now, so that the canvas has the client area's size before the window shows.
    void LayOut();
    // Before the window shows, the box is centred on the screen: centred on the window, it would sit on
    // the window's unshown geometry.
    void ShowCriticalBox(const std::string& title, const std::string& message) override;
    void ShowForm() override { ShowIn(form_.WindowState()); }
    void EndFrame() override { canvas_.EndFrame(); }
    void Flush() override;

    // The outer size, frame included, as the window system has it now.
    int OuterWidth() const { return OuterGeometry().width(); }
    int OuterHeight() const { return OuterGeometry().height(); }
    int ClientWidth() const { return view_->width(); }
    int ClientHeight() const { return view_->height(); }
    // Normal (not maximized) bounds, outer, in screen pixels.
    void SetNormalBounds(int left, int top, int width, int height);
    QRect NormalBounds() const { return normalBounds_; }
    // True where the client view is a native window of its own that the X server keeps the pixels of.
    bool PaintsOnScreen() const { return view_->testAttribute(Qt::WA_PaintOnScreen); }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The client view's events. A paint request of the window system fills the region with the form's
    // colour and raises OnPaint, both clipped to it, and shows what they drew at once.
    void PaintRequested(const QRegion& region) override;
    // Keeps the canvas the size of the client view; new parts show the form's colour.
    void Resized() override { SyncSurface(); }
    void Clicked() override { form_.Click(); }

    void SyncSurface();
    // The canvas has its new size before OnResize draws.
    void RaiseResize();
    // The outer geometry as the toolkit has it, read anew only after a change that may have moved it:
    // the animation reads it twice a frame, and the toolkit's answer cost a thirteenth of a small sprite's
    // frame.
    QRect OuterGeometry() const;
    void ApplyNormalBoundsOnce();

    // First: the window gets events while the members after it are made.
    mutable GeometryWatch geometryWatch_;
    mutable QRect outerGeometry_;
    FormEvents& form_;
    ClientView* view_;
    WindowCanvas canvas_;
    ToolkitConnection connection_;
    QRect normalBounds_;
    bool normalBoundsApplied_ = false;
};
