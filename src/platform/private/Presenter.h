// How the client area's surface reaches the window system: chosen once per window.
#pragma once

#include "Canvas.h"
#include "DrawnArea.h"
#include "PixelBuffer.h"
#include "Rect.h"

#include <span>

// A part of a drawing operation that a presenter has carried out into its own memory.
class StraightDrawing {
public:
    virtual void Into(const PixelTarget& target, const TRect& part) const = 0;

protected:
    ~StraightDrawing() = default;
};

class Presenter {
public:
    Presenter() = default;
    virtual ~Presenter() = default;
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    // Outside a paint event: queues the area of the surface for the window system, in order with every
    // other request of the program; Flush sends it.
    virtual void Present(const TRect& area) = 0;
    // Inside the client view's paint event: shows these parts of the surface.
    virtual void Paint(std::span<const TRect> area) = 0;
    // The surface has a new size, and so its pixels a new address.
    virtual void Resized() = 0;
    // True where the window system holds the window's pixels: the canvas then keeps no surface of its
    // own, and draws a frame's operations straight into the presenter's memory through DrawStraight.
    virtual bool DrawsStraight() const { return false; }
    // Has the drawing carried out into memory for the area's box, and queues puts of the area's cover
    // from there.
    virtual void DrawStraight(const DrawnArea& /*area*/, const StraightDrawing& /*drawing*/) {}
    // True when the view paints on its own native window and Qt must not give it a paint engine.
    virtual bool PaintsOnScreen() const = 0;
    // Sends what Present and Paint queued: once per frame (the application's ProcessMessages) and before
    // the event loop waits. One send per frame instead of one per drawing operation spares the system
    // calls, and the window system's wake-ups, of the other two.
    virtual void Flush() noexcept = 0;
};
