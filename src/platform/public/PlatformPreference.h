// Which window system the toolkit uses where a Wayland session also runs an X server for X clients.
#pragma once

// Where both DISPLAY and WAYLAND_DISPLAY are set and the user chose no platform (QT_QPA_PLATFORM), tells
// the toolkit to try X11 first and Wayland after it: on X11 the window presents through shared memory,
// keeps its place on the screen and can be read back. The toolkit's -platform argument still wins. Call
// before the display is probed and the Application is made.
void PreferX11OverWayland();
