// The end of the program when its connection to the window system breaks.
#pragma once

// Writes the one line that says so to stderr and ends the program with exit code 1. exit(), not
// _Exit(): the program's handlers that report an unfinished run still run, as after the toolkit's own
// ending for the same cause.
[[noreturn]] void EndForLostConnection() noexcept;
