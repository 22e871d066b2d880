// The main window's handlers and the animation loop: bounce, restore the strips, compose, present.
#include "Unit1.h"

#include "BounceAndStrips.h"
#include "FrameRate.h"

extern const char TForm1Definition[];

TForm1* Form1 = nullptr;
TBitmap* Backdrop = nullptr;
TBitmap* Sprite = nullptr;
TBitmap* SpriteBuffer = nullptr;
TRect BufferRect;
TRect WorkRect;
std::int32_t SpriteX = 0, SpriteY = 0;
std::int32_t PrevX = 0, PrevY = 0;
std::int32_t DeltaX = 0, DeltaY = 0;
std::int32_t FrameCount = 0;
bool Running = false;

namespace {

// True while FormClick's loop runs, so that a further click restarts it instead of nesting a second.
bool LoopExecuting = false;

class LoopMark {
public:
    LoopMark() { LoopExecuting = true; }
    ~LoopMark() { LoopExecuting = false; }
    LoopMark(const LoopMark&) = delete;
    LoopMark& operator=(const LoopMark&) = delete;
};

// After a failed start-up the buffer or the backdrop may be missing (the sprite is made first). A missing
// picture reads as an empty one: copies from it give what lies outside any picture, while copies into
// it and draws of it do nothing.
TCanvas* CanvasOf(TBitmap* picture)
{
    return picture != nullptr ? picture->Canvas() : nullptr;
}


void DrawFrame()
{
    TCanvas* window = Form1->Canvas();
    window->Pen()->SetColor(clBtnFace);
    window->Brush()->SetColor(clBtnFace);

    const std::int32_t w = Sprite->Width(), h = Sprite->Height();
    const std::int32_t W = Form1->Width(), H = Form1->Height();
    DeltaX = Bounce(SpriteX, DeltaX, W, w);
    DeltaY = Bounce(SpriteY, DeltaY, H, h);

    PrevX = SpriteX;
    PrevY = SpriteY;
    SpriteX += DeltaX;
    SpriteY += DeltaY;

    for (const TRect& strip : UncoveredStrips(PrevX, PrevY, SpriteX, SpriteY, w, h)) {
        WorkRect = strip;
        // The backdrop lies at the client origin, so each strip comes from the same place in it.
        window->CopyRect(WorkRect, CanvasOf(Backdrop), WorkRect);
    }

    WorkRect = Rect(SpriteX, SpriteY, SpriteX + w, SpriteY + h);
    if (SpriteBuffer != nullptr) {
        SpriteBuffer->Canvas()->CopyRect(BufferRect, CanvasOf(Backdrop), WorkRect);
        SpriteBuffer->Canvas()->Draw(0, 0, Sprite);
    }
    window->Draw(SpriteX, SpriteY, SpriteBuffer);

    ++FrameCount;
    Application->ProcessMessages();
}

} // namespace

TForm1::TForm1(TComponent* Owner) : TForm(Owner)
{
    ReadDefinition("TForm1", TForm1Definition,
                   FormBindings()
                       .Field("Timer1", Timer1)
                       .Field("MainMenu1", MainMenu1)
                       .Field("Einstellungen1", Einstellungen1)
                       .Field("smallBitmap", smallBitmap)
                       .Field("normalBitmap", normalBitmap)
                       .Field("largeBitmap", largeBitmap)
                       .Field("transparent1", transparent1)
                       .Handler("FormClick", this, &TForm1::FormClick)
                       .Handler("FormClose", this, &TForm1::FormClose)
                       .Handler("FormCreate", this, &TForm1::FormCreate)
                       .Handler("FormKeyDown", this, &TForm1::FormKeyDown)
                       .Handler("FormPaint", this, &TForm1::FormPaint)
                       .Handler("FormResize", this, &TForm1::FormResize)
                       .Handler("Timer1Timer", this, &TForm1::Timer1Timer)
                       .Handler("smallBitmapClick", this, &TForm1::smallBitmapClick)
                       .Handler("normalBitmapClick", this, &TForm1::normalBitmapClick)
                       .Handler("largeBitmapClick", this, &TForm1::largeBitmapClick)
                       .Handler("transparent1Click", this, &TForm1::transparent1Click));
}

void TForm1::FormCreate(TObject*)
{
    // Never freed: the pictures serve the whole run, and a reload only changes their pixels.
    Sprite = new TBitmap;
    Sprite->LoadFromFile("figlo2.bmp");
    Sprite->SetTransparentColor(clBlue);
    Sprite->SetTransparent(true);
    SpriteBuffer = new TBitmap;
    SpriteBuffer->LoadFromFile("figlo2.bmp");
    BufferRect = Rect(0, 0, SpriteBuffer->Width(), SpriteBuffer->Height());
    Backdrop = new TBitmap;
    Backdrop->LoadFromFile("blu.bmp");

    Form1->Canvas()->Draw(0, 0, Backdrop);
    normalBitmap->SetChecked(true);
    transparent1->SetChecked(true);
}

void TForm1::FormClick(TObject*)
{
    Form1->Canvas()->Draw(0, 0, Backdrop);
    SpriteX = 0;
    SpriteY = 0;
    FrameCount = 0;
    DeltaX = -1;
    DeltaY = -1;
    Running = true;
    if (LoopExecuting)
        return; // the loop that runs goes on from the corner

    const LoopMark executing;
    while (Running)
        DrawFrame();
}

void TForm1::FormPaint(TObject*)
{
    Form1->Canvas()->Draw(0, 0, Backdrop);
}

void TForm1::FormResize(TObject*)
{
    Form1->Canvas()->Draw(0, 0, Backdrop);
    SpriteX = 0;
    SpriteY = 0;
    DeltaX = -1;
    DeltaY = -1;
}

void TForm1::FormKeyDown(TObject*, std::uint16_t& Key, TShiftState)
{
    constexpr std::uint16_t Return = 13;
    if (Key == Return) {
        Running = false;
        Application->Terminate();
    }
}

void TForm1::FormClose(TObject*, TCloseAction&)
{
    Running = false;
}

void TForm1::Timer1Timer(TObject*)
{
    const std::int64_t figure = FramesPerSecond(FrameCount, Timer1->Interval());
    Form1->SetCaption(FrameRateCaption(figure));
    FrameCount = 0;
}

void TForm1::ChooseSize(TMenuItem* chosen, const char* fileName)
{
    smallBitmap->SetChecked(chosen == smallBitmap);
    normalBitmap->SetChecked(chosen == normalBitmap);
    largeBitmap->SetChecked(chosen == largeBitmap);
    Sprite->LoadFromFile(fileName);
    // Without a buffer (start-up failed before making it) nothing makes one: BufferRect stays empty and
    // the animation restarts with no sprite to show, as with an empty one.
    if (SpriteBuffer != nullptr)
        SpriteBuffer->LoadFromFile(fileName);
    Form1->Canvas()->Draw(0, 0, Backdrop);
    if (SpriteBuffer != nullptr)
        BufferRect = Rect(0, 0, SpriteBuffer->Width(), SpriteBuffer->Height());
    Running = false;
    Form1->OnClick(Form1);
}

void TForm1::smallBitmapClick(TObject*)
{
    ChooseSize(smallBitmap, "figlo3.bmp");
}

void TForm1::normalBitmapClick(TObject*)
{
    ChooseSize(normalBitmap, "figlo2.bmp");
}

void TForm1::largeBitmapClick(TObject*)
{
    ChooseSize(largeBitmap, "figlo.bmp");
}

void TForm1::transparent1Click(TObject*)
{
    if (transparent1->Checked()) {
        Sprite->SetTransparent(false);
        Sprite->SetTransparentColor(clBlue);
        transparent1->SetChecked(false);
    } else {
        Sprite->SetTransparent(true);
        Sprite->SetTransparentColor(clBlue);
        transparent1->SetChecked(true);
    }
}
