// Whether the toolkit's idea of a window's geometry may have changed since the program last read it.
#pragma once

#include <QAbstractNativeEventFilter>

// The toolkit learns of the window system's changes (a move, a resize, a new frame) only from native
// events, and of the program's own only when asked for them; the watch counts as a change every native
// event that the application takes in, and what its owner marks. Between the two, a read geometry holds.
class GeometryWatch final : public QAbstractNativeEventFilter {
public:
    // Watches the native events of the running application.
    GeometryWatch();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    void MarkChanged() { changed_ = true; }
    // True once after each change; the geometry read now holds until the next.
    bool TakeChanged();

private:
    bool changed_ = true;
};
