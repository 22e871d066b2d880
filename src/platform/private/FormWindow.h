// The toolkit side of a form: the top-level window, its client view and the surface behind the canvas.
// The form reaches Qt through this class alone.
#pragma once

#include "Canvas.h"
#include "Form.h"
#include "HeldDrawing.h"
#include "PixelBuffer.h"
#include "FormPort.h"
#include "Presenter.h"

#include <QMainWindow>
#include <QRect>
#include <QWidget>

#include <memory>
#include <span>
#include <string>
#include <vector>

class FormWindow;

// The client area: shows the surface and turns the toolkit's input into the form's events.
class ClientView final : public QWidget {
public:
    explicit ClientView(FormWindow& window);

    // No paint engine where the view paints on its own native window.
    QPaintEngine* paintEngine() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    FormWindow& window_;
    bool leftPressed_ = false;
};

// The canvas of the client area: every operation tells the window what it changed. Where the window
// system holds the window's pixels, the canvas has none to give as a copy's source: copied from, it reads
// as lying outside any picture.
class WindowCanvas final : public TCanvas {
public:
    WindowCanvas(FormWindow& window, PixelBuffer& surface) : TCanvas(surface), window_(window) {}
    WindowCanvas(const WindowCanvas&) = delete;
    WindowCanvas& operator=(const WindowCanvas&) = delete;

    // Where the presenter holds the window's pixels, the frame's operations are held until here (the end
    // of the frame, or whatever must see them first) and carried out into one put.
    void CarryOutHeld() override;
    // The client area's rectangle where the window system holds its pixels, else the surface's.
    TRect Bounds() const override;

    // Drawing lands only inside the area until Unclip: the part of the window being repainted.
    void ClipTo(std::span<const TRect> area) { SetClip(area); }
    void Unclip() { ClearClip(); }

protected:
    void Changed(const TRect& area) override;
    bool Hold(const CanvasOperation& operation, const TRect& part) override;
    bool HeldReads(const PixelBuffer& pixels) const override { return held_.Reads(pixels); }

private:
    FormWindow& window_;
    HeldDrawing held_;
};

class FormWindow final : public QMainWindow, public FormPort {
public:
    explicit FormWindow(TCustomForm& form);
    ~FormWindow() override;

    WindowCanvas& Canvas() { return canvas_; }
    ClientView& View() { return *view_; }

    // The form's verbs.
    void SetTitle(const std::string& title);
    // Shows the window in the state.
    void ShowIn(TWindowState state);
    // Puts a shown window in the state; a hidden one keeps it for when it shows.
    void SwitchTo(TWindowState state);
    bool Shown() const { return isVisible(); }
    void Hide() { hide(); }
    // Shows the menu's items in the menu bar; nullptr leaves the bar empty.
    void AttachMenu(TMainMenu* menu);
    // Lays the window out now, so that the surface has the client area's size before the window shows.
    void LayOut();
    // Before the window shows, the box is centred on the screen: centred on the window, it would sit on
    // the window's unshown geometry.
    void ShowCriticalBox(const std::string& title, const std::string& message) override;
    void ShowForm() override { ShowIn(form_.WindowState()); }

    // The outer size, frame included, as the window system has it now.
    int OuterWidth() const { return OuterGeometry().width(); }
    int OuterHeight() const { return OuterGeometry().height(); }
    int ClientWidth() const { return view_->width(); }
    int ClientHeight() const { return view_->height(); }
    // Normal (not maximized) bounds, outer, in screen pixels.
    void SetNormalBounds(int left, int top, int width, int height);
    QRect NormalBounds() const { return normalBounds_; }

    // Keeps the surface the size of the client view (where the presenter holds the window's pixels, the
    // surface stays empty); new parts show the form's colour. A size whose
    // surface could not be had is not asked for again until the view's size changes: the surface keeps
    // its old size, and the repaints under the failure report do not report it again and again.
    void SyncSurface();
    // A drawing operation changed the area of the surface: outside a repaint it is presented at once.
    void SurfaceChanged(const TRect& area);
    // Has the presenter draw the area straight into its memory.
    void DrawStraight(const DrawnArea& area, const StraightDrawing& drawing) { presenter_->DrawStraight(area, drawing); }
    bool DrawsStraight() const { return presenter_->DrawsStraight(); }
    void EndFrame() noexcept override { canvas_.CarryOutHeld(); }
    void Flush() noexcept override
    {
        canvas_.CarryOutHeld();
        presenter_->Flush();
    }
    // The client view's paint event: a request of the window system (fill the part with the form's
    // colour, raise OnPaint) or a present of the toolkit's own repaint path; then shows the part.
    void PaintView(const QRegion& region);
    bool PaintsOnScreen() const { return presenter_->PaintsOnScreen(); }

    // Raise the form's events; the caller has entered through Dispatch.
    void RaiseResize();
    void RaiseClick();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // What a change of the surface leads to. Drawing: it is presented at once. Presenting: a present
    // is under way, and the paint event it causes on Qt's repaint path only shows the surface.
    // Repainting: the window system asked for a repaint; drawing stays in the surface, clipped to the
    // part asked for, which the repaint shows at its end.
    enum class Mode { Drawing, Presenting, Repainting };
    class ModeScope;

    QRect OuterGeometry() const;
    void ApplyNormalBoundsOnce();
    void RepaintFromSystem(std::span<const TRect> area);

    TCustomForm& form_;
    ClientView* view_;
    PixelBuffer surface_;
    WindowCanvas canvas_;
    std::unique_ptr<Presenter> presenter_;
    Mode mode_ = Mode::Drawing;
    // The area of a present's paint event, kept so that a paint per present allocates nothing.
    std::vector<TRect> presentArea_;
    QSize refusedSize_;
    QRect normalBounds_;
    bool normalBoundsApplied_ = false;
};
