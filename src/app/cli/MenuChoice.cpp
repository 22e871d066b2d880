// The size items of Form1's menu, and picking an item through its handler.
#include "MenuChoice.h"

#include "Unit1.h"

TMenuItem* SizeItem(SpriteSize size)
{
    switch (size) {
    case SpriteSize::Small: return Form1->smallBitmap;
    case SpriteSize::Large: return Form1->largeBitmap;
    case SpriteSize::Normal: break;
    }
    return Form1->normalBitmap;
}

std::string CheckedSizeName()
{
    for (const SpriteSize size : kSpriteSizes)
        if (SizeItem(size)->Checked())
            return SpriteSizeName(size);
    return "none";
}

void Pick(TMenuItem* item)
{
    item->OnClick(item);
}
