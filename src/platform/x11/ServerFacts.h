// What an X server says of itself, its window manager and its screen's refresh rate.
#pragma once

#include "WindowSystem.h"

#include <xcb/xcb.h>

struct _XDisplay;

// Fills the X server's facts of the description: vendor, release, window manager, compositing manager
// and refresh rate, asked on the connection for the display's default screen.
void DescribeXServer(xcb_connection_t* connection, _XDisplay* display, WindowSystemDescription& description);
