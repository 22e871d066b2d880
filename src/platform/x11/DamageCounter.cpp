// The DAMAGE reports of the program's window, told to their frames by sequence number.
#include "DamageCounter.h"

#include <QCoreApplication>
#include <QTimer>

#include <xcb/damage.h>

#include <chrono>
#include <cstdlib>
#include <string_view>

namespace {

// Frames between the program and the server's reports: the ring of puts holds some thousand of the
// smallest, and the reports are read about every millisecond.
constexpr std::size_t kMostFramesInFlight = std::size_t{1} << 16;
// How long the end waits for the server's reports of the last frames.
constexpr auto kLongestSettle = std::chrono::seconds(5);
constexpr std::string_view kFenceAtom = "_FRAMOLUX_DAMAGE_FENCE";

// Whether sequence number a comes after b, across the 32-bit wrap.
bool After(std::uint32_t a, std::uint32_t b)
{
    return std::int32_t(a - b) > 0;
}

} // namespace

std::unique_ptr<DamageCounter> DamageCounter::Create(xcb_connection_t* connection, xcb_window_t window,
                                                     std::string& impossible)
{
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_damage_id);
    if (extension == nullptr || !extension->present) {
        impossible = "the X server has no DAMAGE extension";
        return nullptr;
    }
    // The extension answers no other request before it has been told the client's version.
    std::free(xcb_damage_query_version_reply(connection, xcb_damage_query_version(connection, 1, 1), nullptr));
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::uint16_t(kFenceAtom.size()), kFenceAtom.data()), nullptr);
    const xcb_atom_t fence = atom != nullptr ? atom->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(atom);
    return std::unique_ptr<DamageCounter>(new DamageCounter(connection, window, extension->first_event, fence));
}

DamageCounter::DamageCounter(xcb_connection_t* connection, xcb_window_t window, std::uint8_t firstEvent,
                             xcb_atom_t fence)
    : connection_(connection), window_(window), fence_(fence), damage_(xcb_generate_id(connection)),
      notifyEvent_(std::uint8_t(firstEvent + XCB_DAMAGE_NOTIFY)), boundaries_(kMostFramesInFlight)
{
    // One report as the damage stops being empty: the boundaries empty it, so that each frame's first
    // damaging request reports, in the server's order of requests and whenever the program reads it.
    xcb_damage_create(connection_, damage_, window_, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
    xcb_flush(connection_);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

DamageCounter::~DamageCounter()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
    xcb_damage_destroy(connection_, damage_);
    xcb_flush(connection_);
}

std::uint32_t DamageCounter::EmptyDamage()
{
    return xcb_damage_subtract(connection_, damage_, XCB_NONE, XCB_NONE).sequence;
}

void DamageCounter::Begin()
{
    ended_ = overflowed_ = false;
    framesEnded_ = reportsAt_ = 0;
    reportsAtCounted_ = false;
    presented_ = 0;
    Boundary(0) = EmptyDamage();
    counting_ = true;
}

void DamageCounter::FrameEnded()
{
    if (!counting_ || ended_)
        return;
    if (framesEnded_ + 1 - reportsAt_ >= boundaries_.size()) {
        // The reports lag behind by more frames than the ring holds: the oldest boundary goes, and with
        // it the count.
        overflowed_ = true;
        ++reportsAt_;
        reportsAtCounted_ = false;
    }
    Boundary(framesEnded_ + 1) = EmptyDamage();
    ++framesEnded_;
}

void DamageCounter::Damaged(std::uint32_t sequence)
{
    if (!counting_ || !After(sequence, Boundary(reportsAt_)))
        return;
    while (reportsAt_ < framesEnded_ && After(sequence, Boundary(reportsAt_ + 1))) {
        ++reportsAt_;
        reportsAtCounted_ = false;
    }
    // Past the last boundary: a frame being drawn, or after the end, drawing that no frame counts.
    if (reportsAt_ == framesEnded_ && ended_)
        return;
    if (!reportsAtCounted_) {
        ++presented_;
        reportsAtCounted_ = true;
    }
}

std::optional<std::int64_t> DamageCounter::End(std::string& impossible)
{
    if (!counting_) {
        impossible = "no frame was counted";
        return std::nullopt;
    }
    ended_ = true;
    // The server sends the reports of every request before this one first, and events reach the
    // filter in the order the server sent them.
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window_;
    event.type = fence_;
    event.data.data32[0] = ++fencesSent_;
    xcb_send_event(connection_, 0, window_, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(connection_);
    // Waiting for more events needs one to come at last: a timer's, should the server stay silent.
    QTimer wake;
    wake.start(100);
    const auto deadline = std::chrono::steady_clock::now() + kLongestSettle;
    while (fencesSeen_ != fencesSent_ && std::chrono::steady_clock::now() < deadline &&
           xcb_connection_has_error(connection_) == 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents);
    counting_ = false;
    if (fencesSeen_ != fencesSent_) {
        impossible = "the X server did not answer within 5 seconds";
        return std::nullopt;
    }
    if (overflowed_) {
        impossible = "the X server's reports fell more than 65536 frames behind";
        return std::nullopt;
    }
    return presented_;
}

bool DamageCounter::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event that a client sent.
    const std::uint8_t type = event->response_type & 0x7F;
    if (type == notifyEvent_) {
        const auto* notify = reinterpret_cast<const xcb_damage_notify_event_t*>(event);
        if (notify->damage != damage_)
            return false;
        // XCB widens the 16-bit number of the wire to the full one.
        Damaged(event->full_sequence);
        return true;
    }
    if (type == XCB_CLIENT_MESSAGE) {
        const auto* client = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if (client->window != window_ || client->type != fence_)
            return false;
        fencesSeen_ = client->data.data32[0];
        return true;
    }
    return false;
}
