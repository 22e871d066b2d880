// The program's end where the toolkit cannot go on: one line on the standard error, exit code 1, and the
// reason kept for what runs at exit.
#pragma once

// Keeps the reason (in a report's words), writes "PROGRAM: line" and exits with 1. exit(), not _Exit():
// the handlers registered to run at exit (an unfinished run's report) still run, and ToolkitEndReason
// tells them why. Called on the GUI thread; a call while exit() runs those handlers ends the program at
// once, the line said once.
[[noreturn]] void EndUnderTheToolkit(const char* reason, const char* line) noexcept;

// The end when the connection to the window system breaks, whoever notices first: the toolkit, the X
// client library (ConnectionLoss.h) or the layer's own requests.
[[noreturn]] void EndForLostConnection() noexcept;

// The reason EndUnderTheToolkit was given, or nullptr before it was called.
const char* ToolkitEndReason() noexcept;

// Before the toolkit starts: a warning after which the toolkit would not go on ends the program as
// above. Its X11 platform warns of a broken connection and then exits by itself; a thread that it cannot
// start (its X event reader, its session-bus thread: memory or threads ran out) leaves it waiting for
// ever for that thread's first word.
void EndOnHopelessToolkitWarnings();
