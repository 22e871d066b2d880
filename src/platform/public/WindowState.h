// The states a form's window shows in.
#pragma once

enum class TWindowState { wsNormal, wsMinimized, wsMaximized };
