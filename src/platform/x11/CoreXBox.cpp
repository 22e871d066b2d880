// The message box of core X requests: one window, text in the server's "fixed" font, an OK button.
#include "CoreXBox.h"

#include "XcbReply.h"

#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <sstream>
#include <vector>

namespace {

// Wide enough for a sentence or two a line, narrow enough for the smallest screens.
constexpr std::size_t kColumns = 60;
constexpr int kMargin = 16;
constexpr int kButtonWidth = 80;
constexpr std::string_view kButtonText = "OK";

// Splits at whitespace and fills each line greedily, so line breaks in the message become plain
// spaces. With 55 characters on a line, a word of 4 still fits (55 + 1 + 4 = 60) and one of 5
// starts the next line. A word longer than kColumns stays whole and widens the box; an empty text
// gives no lines.
std::vector<std::string> WrappedLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream words(text);
    std::string word;
    std::string line;
    while (words >> word) {
        if (!line.empty() && line.size() + 1 + word.size() > kColumns) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// The constructor only computes the layout; Create must come before Run, and Destroy after it,
// since the destructor releases nothing on the server. Connection, screen and font are the
// caller's and must outlive the box.
class Box {
public:
    Box(xcb_connection_t* connection, const xcb_screen_t& screen, xcb_font_t font, const xcb_query_font_reply_t& metrics,
        const std::string& message)
        : connection_(connection),
          screen_(screen),
          font_(font),
          lines_(WrappedLines(message)),
          charWidth_(metrics.max_bounds.character_width),
          ascent_(metrics.font_ascent),
          lineHeight_(metrics.font_ascent + metrics.font_descent + 2)
    {
        // Counting the widest character for every column makes the width an upper bound for any
        // line. At 6 pixels a character, 40 columns give 240 + 2 * 16 = 272.
        std::size_t columns = kButtonText.size();
        for (const std::string& line : lines_)
            columns = std::max(columns, line.size());
        width_ = std::max(int(columns) * charWidth_, kButtonWidth) + 2 * kMargin;
        buttonHeight_ = lineHeight_ + 10;
        // With an ascent of 11 and a descent of 2, a line is 15 high and the button 25; three
        // lines make 16 + 45 + 16 + 25 + 16 = 118, with the button's top at 77.
        height_ = kMargin + int(lines_.size()) * lineHeight_ + kMargin + buttonHeight_ + kMargin;
        buttonX_ = (width_ - kButtonWidth) / 2;
        buttonY_ = height_ - kMargin - buttonHeight_;
    }

    void Create(const std::string& title)
    {
        window_ = xcb_generate_id(connection_);
        // The values must stand in the order of their mask bits, background before events. Run
        // depends on each event kind selected here; client messages arrive without being selected.
        const std::uint32_t values[] = {screen_.white_pixel,
                                        XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_BUTTON_PRESS |
                                            XCB_EVENT_MASK_BUTTON_RELEASE};
        // A box larger than the screen starts at 0, so its top left corner stays visible.
        const auto x = std::int16_t(std::max(0, (screen_.width_in_pixels - width_) / 2));
        const auto y = std::int16_t(std::max(0, (screen_.height_in_pixels - height_) / 2));
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen_.root, x, y, std::uint16_t(width_),
                          std::uint16_t(height_), 1, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_.root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
        gc_ = xcb_generate_id(connection_);
        const std::uint32_t gcValues[] = {screen_.black_pixel, screen_.white_pixel, font_};
        xcb_create_gc(connection_, gc_, window_, XCB_GC_FOREGROUND | XCB_GC_BACKGROUND | XCB_GC_FONT, gcValues);

        SetText(XCB_ATOM_WM_NAME, XCB_ATOM_STRING, title);
        SetText(Atom("_NET_WM_NAME"), Atom("UTF8_STRING"), title);
        // Instance and class, each ending in a zero byte, as the toolkit names the program's other windows.
        SetText(XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, title + '\0' + title + '\0');
        SetAtoms(Atom("_NET_WM_WINDOW_TYPE"), {Atom("_NET_WM_WINDOW_TYPE_DIALOG")});
        deleteWindow_ = Atom("WM_DELETE_WINDOW");
        protocols_ = Atom("WM_PROTOCOLS");
        // With this protocol announced, a window manager's close button sends the message Run
        // looks for, instead of cutting the connection.
        SetAtoms(protocols_, {deleteWindow_});
        // The input hint: a window manager gives the box the keyboard focus.
        const std::array<std::uint32_t, 9> hints{1, 1};
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32,
                            std::uint32_t(hints.size()), hints.data());
        // Placed in the middle, of one size: the program's position and size, its least and its greatest.
        const std::array<std::uint32_t, 18> sizeHints{4 | 8 | 16 | 32,        std::uint32_t(x),       std::uint32_t(y),
                                                      std::uint32_t(width_),   std::uint32_t(height_), std::uint32_t(width_),
                                                      std::uint32_t(height_),  std::uint32_t(width_),  std::uint32_t(height_)};
        // Least and greatest size are equal because the layout is computed once and could not
        // follow a resize.
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NORMAL_HINTS,
                            XCB_ATOM_WM_SIZE_HINTS, 32, std::uint32_t(sizeHints.size()), sizeHints.data());
        // Mapped last, since a window manager reads the properties when the window asks to be
        // mapped.
        xcb_map_window(connection_, window_);
        // Waiting for an event does not send what is still buffered: without the flush the box
        // might never appear and Run would wait forever.
        xcb_flush(connection_);
    }

    // Handles events until the box is dismissed, or the connection breaks.
    void Run()
    {
        bool pressedOnButton = false;
        // Events, like replies and errors, are XCB's to be freed with free().
        while (const auto event = OwnReply(xcb_wait_for_event(connection_))) {
            // The top bit marks events sent by another client, as a window manager's close message
            // is: 0xA1 becomes 0x21, the client message.
            switch (event->response_type & 0x7F) {
            case XCB_EXPOSE:
                // The count tells how many expose events are still to follow; drawing at the last
                // one is enough, as Draw repaints everything.
                if (reinterpret_cast<const xcb_expose_event_t*>(event.get())->count == 0)
                    Draw();
                break;
            case XCB_KEY_PRESS:
                if (DismissingKey(reinterpret_cast<const xcb_key_press_event_t*>(event.get())->detail))
                    return;
                break;
            case XCB_BUTTON_PRESS: {
                const auto* press = reinterpret_cast<const xcb_button_press_event_t*>(event.get());
                // Assigned on every press, so pressing another mouse button in between cancels a
                // click already begun.
                pressedOnButton = press->detail == XCB_BUTTON_INDEX_1 && OnButton(press->event_x, press->event_y);
                break;
            }
            case XCB_BUTTON_RELEASE: {
                const auto* release = reinterpret_cast<const xcb_button_release_event_t*>(event.get());
                // A click needs press and release both on the button. The server reports the
                // release to this window even when the pointer has left it, so dragging away
                // cancels.
                if (pressedOnButton && release->detail == XCB_BUTTON_INDEX_1 && OnButton(release->event_x, release->event_y))
                    return;
                pressedOnButton = false;
                break;
            }
            case XCB_CLIENT_MESSAGE: {
                const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event.get());
                if (message->type == protocols_ && message->data.data32[0] == deleteWindow_)
                    return;
                break;
            }
            default:
                break;
            }
        }
    }

    void Destroy()
    {
        xcb_free_gc(connection_, gc_);
        xcb_destroy_window(connection_, window_);
        xcb_flush(connection_);
    }

private:
    // Waits for the server's answer on each call, and has the server create the atom if it does
    // not exist yet. Without an answer the result is XCB_ATOM_NONE.
    xcb_atom_t Atom(const char* name)
    {
        const auto reply = OwnReply(xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, std::uint16_t(std::strlen(name)), name), nullptr));
        return reply != nullptr ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    void SetText(xcb_atom_t property, xcb_atom_t type, const std::string& text)
    {
        // The length is the string's own size, so zero bytes inside it, as in the class property,
        // are sent too.
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, property, type, 8, std::uint32_t(text.size()),
                            text.data());
    }

    void SetAtoms(xcb_atom_t property, std::initializer_list<xcb_atom_t> atoms)
    {
        const std::vector<xcb_atom_t> values(atoms);
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, property, XCB_ATOM_ATOM, 32,
                            std::uint32_t(values.size()), values.data());
    }

    void DrawText(std::string_view text, int x, int baseline)
    {
        // The request holds the length in one byte, so text past 255 characters is cut off. It
        // also fills the background behind the characters, so repeated drawing leaves no traces.
        xcb_image_text_8(connection_, std::uint8_t(std::min<std::size_t>(text.size(), 255)), window_, gc_,
                         std::int16_t(x), std::int16_t(baseline), text.data());
    }

    void Draw()
    {
        for (std::size_t i = 0; i < lines_.size(); ++i)
            DrawText(lines_[i], kMargin, kMargin + int(i) * lineHeight_ + ascent_);
        // The button's edge, doubled as the default button's is.
        const std::array<xcb_rectangle_t, 2> edges{
            xcb_rectangle_t{std::int16_t(buttonX_), std::int16_t(buttonY_), std::uint16_t(kButtonWidth - 1),
                            std::uint16_t(buttonHeight_ - 1)},
            xcb_rectangle_t{std::int16_t(buttonX_ + 1), std::int16_t(buttonY_ + 1), std::uint16_t(kButtonWidth - 3),
                            std::uint16_t(buttonHeight_ - 3)}};
        // The server outlines one pixel more than the size given: a width of 79 covers 80 pixels,
        // exactly the area OnButton accepts. The inner edge lies one pixel further in on every
        // side.
        xcb_poly_rectangle(connection_, window_, gc_, std::uint32_t(edges.size()), edges.data());
        // Two characters of 6 pixels start (80 - 12) / 2 = 34 pixels into the button. The added 1
        // is half of the 2 pixels of spacing in lineHeight_, which centres the letters vertically.
        DrawText(kButtonText, buttonX_ + (kButtonWidth - int(kButtonText.size()) * charWidth_) / 2,
                 buttonY_ + (buttonHeight_ - lineHeight_) / 2 + ascent_ + 1);
        xcb_flush(connection_);
    }

    bool OnButton(int x, int y) const
    {
        return x >= buttonX_ && x < buttonX_ + kButtonWidth && y >= buttonY_ && y < buttonY_ + buttonHeight_;
    }

    // Return, Enter, Escape and Space, by the first symbol of the key's code in the server's keyboard map.
    bool DismissingKey(xcb_keycode_t code)
    {
        // Asked anew at each key press, for this one key code. Only the first symbol is compared,
        // so Shift and other modifiers make no difference.
        const auto mapping = OwnReply(
            xcb_get_keyboard_mapping_reply(connection_, xcb_get_keyboard_mapping(connection_, code, 1), nullptr));
        if (mapping == nullptr || xcb_get_keyboard_mapping_keysyms_length(mapping.get()) == 0)
            return false;
        const xcb_keysym_t symbol = xcb_get_keyboard_mapping_keysyms(mapping.get())[0];
        return symbol == XK_Return || symbol == XK_KP_Enter || symbol == XK_Escape || symbol == XK_space;
    }

    xcb_connection_t* connection_;
    // Points into the connection's setup data, which lasts until the connection is closed.
    const xcb_screen_t& screen_;
    xcb_font_t font_;
    std::vector<std::string> lines_;
    int charWidth_;
    int ascent_;
    int lineHeight_;
    int width_ = 0;
    int height_ = 0;
    int buttonHeight_ = 0;
    int buttonX_ = 0;
    int buttonY_ = 0;
    xcb_window_t window_ = 0;
    xcb_gcontext_t gc_ = 0;
    // Kept from Create so that Run can recognise the close message.
    xcb_atom_t protocols_ = XCB_ATOM_NONE;
    xcb_atom_t deleteWindow_ = XCB_ATOM_NONE;
};

} // namespace

// Opens a connection of its own and blocks until the box is dismissed. False means that no box was
// shown, for want of a connection, screen or font; true also covers a connection that breaks while
// the box is up.
bool ShowCoreXBox(const std::string& display, const std::string& title, const std::string& message)
{
    int screenNumber = 0;
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
        xcb_connect(display.c_str(), &screenNumber), &xcb_disconnect);
    // xcb_connect returns an object even when it fails, so the error is asked for here, and the
    // pointer's deleter disconnects in either case.
    if (xcb_connection_has_error(connection.get()) != 0)
        return false;
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection.get()));
    // The display string may name a screen: ":0.1" gives 1, so one step reaches the second screen.
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem == 0)
        return false;
    // The server's own font, built in where no font package is installed.
    const xcb_font_t font = xcb_generate_id(connection.get());
    constexpr std::string_view fontName = "fixed";
    // The checked form waits for the server's verdict here; otherwise a missing font would show
    // only as an error among the events.
    if (const auto error = OwnReply(xcb_request_check(
            connection.get(), xcb_open_font_checked(connection.get(), font, std::uint16_t(fontName.size()), fontName.data()))))
        return false;
    const auto metrics =
        OwnReply(xcb_query_font_reply(connection.get(), xcb_query_font(connection.get(), font), nullptr));
    if (metrics == nullptr)
        return false;
    Box box(connection.get(), *screens.data, font, *metrics, message);
    box.Create(title);
    box.Run();
    box.Destroy();
    xcb_close_font(connection.get(), font);
    return true;
}
