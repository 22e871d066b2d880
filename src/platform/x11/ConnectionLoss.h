// The end of the program when its connection to the window system breaks.
#pragma once

// Writes the one line that says so to stderr and ends the program with exit code 1. exit(), not
// _Exit(): the program's handlers that report an unfinished run still run, as after the toolkit's own
// ending for the same cause. Called on the GUI thread, where every one of the three finds the loss; a
// call while exit() runs those handlers ends the program at once, the line said once.
[[noreturn]] void EndForLostConnection() noexcept;

// Makes the toolkit's and the X client library's own ends for a broken connection end the same way:
// whichever of the three notices first, the program says the same line and exits with 1.
void EndLostConnectionsAlike();
