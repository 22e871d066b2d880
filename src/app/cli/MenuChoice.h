// The menu's items that the command line's choices go through, picked as a user picks them.
#pragma once

#include "BenchmarkCase.h"

#include <string>

class TMenuItem;

// Form1's item of that sprite size.
TMenuItem* SizeItem(SpriteSize size);

// The name of the size whose item carries the check mark, the menu's record of the choice; "none"
// where no item does.
std::string CheckedSizeName();

// Raises the item's own handler, as picking it in the menu does.
void Pick(TMenuItem* item);
