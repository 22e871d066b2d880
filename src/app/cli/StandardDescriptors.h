// Descriptors 0, 1 and 2 made to exist before anything else opens a file or a connection.
#pragma once

// Which of the three were closed when the program started.
struct ClosedStandardDescriptors {
    bool input = false;
    bool output = false;
    bool error = false;
};

// Opens each closed one on /dev/null. Otherwise the next file or connection opened would take its
// number, and the report or an error line would go into it (into the X protocol stream, say).
ClosedStandardDescriptors OpenClosedStandardDescriptors();
