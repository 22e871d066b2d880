// The open menu as a modal state: events go on being handled, the caller waits until it closes.
#pragma once

// Returns at once when no menu is open. Otherwise handles events in a loop of its own until no menu is
// open any more; moving from one drop-down of the bar to the next keeps it waiting. Also returns once the
// application is told to end.
void WaitWhileMenuOpen();
