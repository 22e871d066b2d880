// The X client library's own end for a broken connection, made the layer's.
#pragma once

// Xlib calls exit() by itself when it finds the connection broken: it ends the program as the toolkit's
// and the layer's own finds do instead (EndForLostConnection in ToolkitEnd.h), the same line, exit code 1.
void EndLostConnectionsAlike();
