// The screen check: a backing store made for a window that is never shown, asked for its paint engine.
#include "ScreenCheck.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QScreen>
#include <QWindow>

#ifdef FRAMOLUX_HAVE_XCB
#include "CoreXBox.h"

#include <X11/Xlib.h>
#endif

#include <cstdio>

namespace {

// Paints one pixel the way every window of the program paints: the toolkit's backing store of a window
// on the primary screen. It makes no image where it knows no format for the screen's pixels.
bool ToolkitPaints()
{
    // Where it cannot paint, the backing store's own clearing of the pixel warns; the refusal says it once.
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QWindow window;
    window.setSurfaceType(QSurface::RasterSurface);
    window.create();
    QBackingStore store(&window);
    const QRect pixel(0, 0, 1, 1);
    store.resize(pixel.size());
    store.beginPaint(pixel);
    const QPaintDevice* device = store.paintDevice();
    const bool paints = device != nullptr && device->paintEngine() != nullptr;
    store.endPaint();
    qInstallMessageHandler(previous);
    return paints;
}

} // namespace

void CheckScreenPaintable()
{
    if (ToolkitPaints())
        return;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const std::string depth = std::to_string(screen != nullptr ? screen->depth() : 0);
    throw UnpaintableScreen(Format("The screen has %s bits per pixel, which Framolux cannot draw in. Its window "
                                   "would stay black. Run it on a screen of 16 or more bits per pixel",
                                   {depth}));
}

void ReportUnpaintableScreen(const std::string& title, const UnpaintableScreen& failure)
{
    const std::string text = ReportText(failure.what());
    std::fputs((title + ": " + text + "\n").c_str(), stderr);
#ifdef FRAMOLUX_HAVE_XCB
    if (const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        if (x11->display() != nullptr)
            ShowCoreXBox(XDisplayString(x11->display()), title, text);
#endif
}
