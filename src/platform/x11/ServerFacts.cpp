// The X server's facts from its setup, the root window's properties, a selection and RandR.
#include "ServerFacts.h"

#include "XcbReply.h"

#include <X11/Xlib.h>
#include <xcb/randr.h>

#include <string_view>

namespace {

// Fills a description of the X server with facts that each stand alone: a value, or no value and
// the reason in words, so one failed question leaves the others intact. Vendor and release come
// from the setup data the connection already holds; the rest is asked of the server, each helper
// sending a request and blocking for its reply before going on. A request that fails yields a null
// reply, which the helpers turn into a none value or a reason. The screen is looked up first,
// because the window manager and the refresh rate are asked of its root window.
xcb_atom_t Atom(xcb_connection_t* connection, std::string_view name)
{
    const auto reply = OwnReply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::uint16_t(name.size()), name.data()), nullptr));
    // XCB_ATOM_NONE stands for a failed request; the server answers a property or selection
    // request on it with an error, so the caller gets a null reply and reports the fact as
    // unknown.
    return reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

const xcb_screen_t* ScreenOf(xcb_connection_t* connection, int number)
{
    // The screens have variable length in the setup data, so they can only be reached by stepping
    // from the first; a number past the last gives nullptr.
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; screens.rem > 0; ++i, xcb_screen_next(&screens))
        if (i == number)
            return screens.data;
    return nullptr;
}

// The window that a window's property names, or none.
xcb_window_t WindowProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property)
{
    // The length is counted in units of four bytes, so 1 asks for a single window id.
    const auto reply = OwnReply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_WINDOW, 0, 1), nullptr));
    // A missing property answers with format 0, and one of another type with no value bytes, so
    // both checks are needed before four bytes are read as an id.
    if (reply == nullptr || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return XCB_WINDOW_NONE;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

// The window manager names itself on the window that the root's _NET_SUPPORTING_WM_CHECK names, which
// names itself the same way while the manager lives.
Known<std::string> WindowManager(xcb_connection_t* connection, xcb_window_t root)
{
    const xcb_atom_t check = Atom(connection, "_NET_SUPPORTING_WM_CHECK");
    const xcb_window_t manager = WindowProperty(connection, root, check);
    if (manager == XCB_WINDOW_NONE)
        return {std::nullopt, "no window manager names itself (_NET_SUPPORTING_WM_CHECK)"};
    // A manager that died can leave its property on the root. Its window is then gone, or its id
    // belongs to a window that doesn't name itself, and either way the second look gives another
    // value.
    if (WindowProperty(connection, manager, check) != manager)
        return {std::nullopt, "the window that _NET_SUPPORTING_WM_CHECK names is a stale one"};
    // 256 units of four bytes: a name longer than 1024 bytes is cut there.
    const auto name = OwnReply(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, manager, Atom(connection, "_NET_WM_NAME"), Atom(connection, "UTF8_STRING"), 0,
                         256),
        nullptr));
    if (name == nullptr || xcb_get_property_value_length(name.get()) <= 0)
        return {std::nullopt, "the window manager gives no _NET_WM_NAME"};
    // The value has no terminating zero, so the string is built from its length.
    return {std::string(static_cast<const char*>(xcb_get_property_value(name.get())),
                        std::size_t(xcb_get_property_value_length(name.get()))),
            ""};
}

// A compositing manager owns the selection _NET_WM_CM_Sn of its screen n.
Known<bool> Compositing(xcb_connection_t* connection, int screenNumber)
{
    // Screen 0 asks for _NET_WM_CM_S0.
    const xcb_atom_t selection = Atom(connection, "_NET_WM_CM_S" + std::to_string(screenNumber));
    const auto owner = OwnReply(xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection),
                                                         nullptr));
    if (owner == nullptr)
        return {std::nullopt, "the X server did not say who owns _NET_WM_CM_S" + std::to_string(screenNumber)};
    // No owner is a definite answer, false, unlike the missing reply above, which leaves the fact
    // unknown.
    return {owner->owner != XCB_WINDOW_NONE, ""};
}

// The rate of the mode that the primary output's CRTC shows (the first output with one where none is
// primary): pixel clock over the pixels of a whole frame, blanking included.
Known<double> RefreshRate(xcb_connection_t* connection, xcb_window_t root)
{
    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(connection, &xcb_randr_id);
    if (randr == nullptr || !randr->present)
        return {std::nullopt, "the X server has no RandR extension"};
    // Version 1.3 brought both the primary output and the request for current resources, which
    // reads what the server already knows instead of probing the outputs again.
    const auto version =
        OwnReply(xcb_randr_query_version_reply(connection, xcb_randr_query_version(connection, 1, 3), nullptr));
    if (version == nullptr || version->major_version < 1 || (version->major_version == 1 && version->minor_version < 3))
        return {std::nullopt, "the X server's RandR is older than 1.3"};
    const auto resources = OwnReply(xcb_randr_get_screen_resources_current_reply(
        connection, xcb_randr_get_screen_resources_current(connection, root), nullptr));
    if (resources == nullptr)
        return {std::nullopt, "RandR gave no screen resources"};
    const auto primary =
        OwnReply(xcb_randr_get_output_primary_reply(connection, xcb_randr_get_output_primary(connection, root), nullptr));
    const xcb_randr_output_t* outputs = xcb_randr_get_screen_resources_current_outputs(resources.get());
    const int outputCount = xcb_randr_get_screen_resources_current_outputs_length(resources.get());
    xcb_randr_crtc_t crtc = XCB_NONE;
    // Index -1 stands for the primary output, and the listed ones follow from 0. A primary that is
    // unset, or switched off and so without a CRTC, falls through to the first listed output that
    // has one.
    for (int i = -1; i < outputCount && crtc == XCB_NONE; ++i) {
        const xcb_randr_output_t output = i < 0 ? (primary != nullptr ? primary->output : XCB_NONE) : outputs[i];
        if (output == XCB_NONE)
            continue;
        const auto info = OwnReply(xcb_randr_get_output_info_reply(
            connection, xcb_randr_get_output_info(connection, output, resources->config_timestamp), nullptr));
        if (info != nullptr)
            crtc = info->crtc;
    }
    if (crtc == XCB_NONE)
        return {std::nullopt, "RandR shows no output with a mode"};
    const auto crtcInfo = OwnReply(xcb_randr_get_crtc_info_reply(
        connection, xcb_randr_get_crtc_info(connection, crtc, resources->config_timestamp), nullptr));
    if (crtcInfo == nullptr)
        return {std::nullopt, "RandR gave no details of the output's CRTC"};
    // The modes lie inside the resources reply, which must outlive this loop.
    const xcb_randr_mode_info_t* modes = xcb_randr_get_screen_resources_current_modes(resources.get());
    const int modeCount = xcb_randr_get_screen_resources_current_modes_length(resources.get());
    for (int i = 0; i < modeCount; ++i) {
        const xcb_randr_mode_info_t& mode = modes[i];
        if (mode.id != crtcInfo->mode)
            continue;
        // Any of these at zero would make the rate zero or divide by zero.
        if (mode.dot_clock == 0 || mode.htotal == 0 || mode.vtotal == 0)
            return {std::nullopt, "RandR gives the screen's mode no timings"};
        // A mode of 148500000 Hz with 2200 by 1125 pixels in total gives 60 Hz. Double scan sends
        // each line twice, which doubles the lines; interlace sends half of them per field, so
        // 74250000 Hz with the same totals gives 74250000 / (2200 * 562.5) = 60 fields a second.
        // The half line is why this is a double.
        double lines = double(mode.vtotal);
        if (mode.mode_flags & XCB_RANDR_MODE_FLAG_DOUBLE_SCAN)
            lines *= 2;
        if (mode.mode_flags & XCB_RANDR_MODE_FLAG_INTERLACE)
            lines /= 2;
        return {double(mode.dot_clock) / (double(mode.htotal) * lines), ""};
    }
    return {std::nullopt, "RandR does not list the mode the screen shows"};
}

} // namespace

void DescribeXServer(xcb_connection_t* connection, _XDisplay* display, WindowSystemDescription& description)
{
    const int screenNumber = DefaultScreen(display);
    const xcb_setup_t* setup = xcb_get_setup(connection);
    // The vendor's text in the setup data isn't zero-terminated either, so its length goes with
    // it.
    const std::string vendor(xcb_setup_vendor(setup), std::size_t(xcb_setup_vendor_length(setup)));
    description.serverVendor = {vendor, ""};
    description.serverRelease = {DecodedServerRelease(vendor, setup->release_number), ""};
    const xcb_screen_t* screen = ScreenOf(connection, screenNumber);
    // Vendor and release are already filled in and stay; the three facts that depend on the screen
    // share one reason.
    if (screen == nullptr) {
        const std::string why = "the X server has no screen " + std::to_string(screenNumber);
        description.windowManager = {std::nullopt, why};
        description.compositing = {std::nullopt, why};
        description.refreshRate = {std::nullopt, why};
        return;
    }
    description.windowManager = WindowManager(connection, screen->root);
    description.compositing = Compositing(connection, screenNumber);
    description.refreshRate = RefreshRate(connection, screen->root);
}
