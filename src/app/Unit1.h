// The main window of Framolux and the state of its animation.
#pragma once

#include "Application.h"
#include "Bitmap.h"
#include "Canvas.h"
#include "Form.h"
#include "Menu.h"
#include "Rect.h"
#include "Timer.h"

#include <cstdint>

class TForm1 : public TForm {
public:
    explicit TForm1(TComponent* Owner);

    TTimer* Timer1 = nullptr;
    TMainMenu* MainMenu1 = nullptr;
    TMenuItem* Einstellungen1 = nullptr;
    TMenuItem* smallBitmap = nullptr;
    TMenuItem* normalBitmap = nullptr;
    TMenuItem* largeBitmap = nullptr;
    TMenuItem* transparent1 = nullptr;

    void FormClick(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormCreate(TObject* Sender);
    void FormKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
    void FormPaint(TObject* Sender);
    void FormResize(TObject* Sender);
    void Timer1Timer(TObject* Sender);
    void smallBitmapClick(TObject* Sender);
    void normalBitmapClick(TObject* Sender);
    void largeBitmapClick(TObject* Sender);
    void transparent1Click(TObject* Sender);

private:
    void ChooseSize(TMenuItem* chosen, const char* fileName);
};

// The animation's state, shared by the handlers. The pictures are made once at start-up and live
// until the process ends; a reload changes their size and pixels, never the objects.
extern TForm1* Form1;
extern TBitmap* Backdrop;
extern TBitmap* Sprite;
extern TBitmap* SpriteBuffer;
extern TRect BufferRect;
extern TRect WorkRect;
extern std::int32_t SpriteX, SpriteY;
extern std::int32_t PrevX, PrevY;
extern std::int32_t DeltaX, DeltaY;
extern std::int32_t FrameCount;
extern bool Running;
