// The toolkit side of a form: the top-level window, its client view and the surface behind the canvas.
#pragma once

#include "Canvas.h"
#include "PixelBuffer.h"
#include "Presenter.h"

#include <QMainWindow>
#include <QRect>
#include <QWidget>

#include <memory>
#include <vector>

class TCustomForm;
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

// The canvas of the client area. Outside a repaint every operation is presented at once (and reaches
// the window system by the end of the frame); inside one it reaches only the part being repainted,
// which the repaint then shows.
class WindowCanvas final : public TCanvas {
public:
    WindowCanvas(FormWindow& window, PixelBuffer& surface) : TCanvas(surface), window_(window) {}

    void BeginRepaint(const std::vector<TRect>& area);
    void EndRepaint();

protected:
    void Changed(const TRect& area) override;

private:
    FormWindow& window_;
    bool repainting_ = false;
};

class FormWindow final : public QMainWindow {
public:
    explicit FormWindow(TCustomForm& form);
    ~FormWindow() override;

    TCustomForm& Form() { return form_; }
    WindowCanvas& Canvas() { return canvas_; }
    ClientView& View() { return *view_; }

    // Keeps the surface the size of the client view; new parts show the form's colour.
    void SyncSurface();
    // Hands the area of the surface to the presenter, which sends it with the frame (FlushPresented).
    void Present(const TRect& area);
    // The client view's paint event: a request of the window system (fill the part with the form's
    // colour, raise OnPaint) or a present of the toolkit's own repaint path; then shows the part.
    void PaintView(const QRegion& region);
    bool PaintsOnScreen() const { return presenter_->PaintsOnScreen(); }

    // The outer rectangle, frame included, as the window system has it now.
    QRect OuterGeometry() const;
    void SetNormalBounds(const QRect& outer);
    QRect NormalBounds() const { return normalBounds_; }
    void RaiseResize();
    void RaiseClick();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ApplyNormalBoundsOnce();
    void RepaintFromSystem(const QRegion& region);

    TCustomForm& form_;
    ClientView* view_;
    PixelBuffer surface_;
    WindowCanvas canvas_;
    std::unique_ptr<Presenter> presenter_;
    QRect normalBounds_;
    bool normalBoundsApplied_ = false;
    bool presenting_ = false;
};
