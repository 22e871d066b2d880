// Counts the frames whose drawing the X server carried out on a window: the DAMAGE extension's reports
// on the program's own connection, each told to its frame by the request that caused it.
//
// A report of damage carries the sequence number of the request that caused it. Between two frames the
// counter empties the window's damage (DamageSubtract) and keeps that request's number: a boundary. The
// server reports when the damage stops being empty, so each frame that drew anything reports once, at
// its first put, whatever the number of its puts: the first frame after a start from idle, which reaches
// the server together with the backdrop's redraw in the bands of one large put, is one frame like any
// other. A report whose number lies between two boundaries belongs to the frame between them. The end
// waits for an event that the counter sends itself after the last frame: the server sends every report
// of the requests before it first. Outside a count nothing empties the damage, and nothing is reported.
#pragma once

#include <QAbstractNativeEventFilter>

#include <xcb/xcb.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class DamageCounter final : public QAbstractNativeEventFilter {
public:
    // Watches the window, its inner windows included; nullptr where the server has no DAMAGE, with why.
    static std::unique_ptr<DamageCounter> Create(xcb_connection_t* connection, xcb_window_t window,
                                                 std::string& impossible);
    ~DamageCounter() override;
    DamageCounter(const DamageCounter&) = delete;
    DamageCounter& operator=(const DamageCounter&) = delete;

    // The frame drawn next is the first counted.
    void Begin();
    // The frame drawn last has ended; the next one begins.
    void FrameEnded();
    // Ends the count after the frame that ended last and waits for the server's reports of it (a few
    // seconds at most); the frames presented of those counted, or nothing with why not.
    std::optional<std::int64_t> End(std::string& impossible);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    DamageCounter(xcb_connection_t* connection, xcb_window_t window, std::uint8_t firstEvent, xcb_atom_t fence);
    // The boundary before the frame of that number, counted from the first.
    std::uint32_t& Boundary(std::uint64_t frame) { return boundaries_[frame % boundaries_.size()]; }
    // Empties the damage now; the request's number parts what came before from what comes after.
    std::uint32_t EmptyDamage();
    void Damaged(std::uint32_t sequence);

    xcb_connection_t* connection_;
    xcb_window_t window_;
    xcb_atom_t fence_;
    std::uint32_t damage_;
    std::uint8_t notifyEvent_;
    // The boundaries from the frame that the reports have reached to the one being drawn: a ring that
    // holds more frames than can be in flight between the program and the server.
    std::vector<std::uint32_t> boundaries_;
    bool counting_ = false;
    bool ended_ = false;
    bool overflowed_ = false;
    // The boundaries recorded since Begin, less one: the frames that have ended.
    std::uint64_t framesEnded_ = 0;
    // The frame the latest report belonged to, and whether it was counted already.
    std::uint64_t reportsAt_ = 0;
    bool reportsAtCounted_ = false;
    std::int64_t presented_ = 0;
    std::uint32_t fencesSent_ = 0;
    std::uint32_t fencesSeen_ = 0;
};
