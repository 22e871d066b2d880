// The program fixture's parts: the pump probe, the box watcher, start-up on the offscreen screen, input.
#include "ProgramFixture.h"

#include "BmpBuilder.h"
#include "ShippedPictures.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <fstream>

namespace {

// Runs the program on an offscreen screen, feeds it input and calls back into a test from inside
// the event pump. A PumpProbe keeps one posted event waiting in the queue, and the shared Pumps
// observer calls the probe when a pump ended without delivering it. Animate builds on this: its
// probe watches FrameCount while the starting call is still running the animation. StartProgram
// has to come before ShowWindow, Animate and ExpectedSurface, which all use the objects it
// creates.
constexpr QEvent::Type kPumpEvent = QEvent::User;

} // namespace

// The application's pump observer while any probe lives: tells every live probe of each pump.
class PumpProbe::Pumps final : public PumpObserver {
public:
    static void Add(PumpProbe* probe)
    {
        // The first probe installs the observer, so the application must exist before a probe is
        // made.
        if (Instance().probes_.empty())
            Application->SetPumpObserver(&Instance());
        Instance().probes_.push_back(probe);
    }
    static void Remove(PumpProbe* probe)
    {
        std::erase(Instance().probes_, probe);
        // An observer that someone else has set in the meantime stays in place.
        if (Instance().probes_.empty() && Application->CurrentPumpObserver() == &Instance())
            Application->SetPumpObserver(nullptr);
    }

private:
    static Pumps& Instance()
    {
        static Pumps pumps;
        return pumps;
    }
    void PumpStarting() override
    {
        for (PumpProbe* probe : probes_)
            probe->calledInThisPump_ = false;
    }
    void PumpFinished() override
    {
        // A copy: a call back may end a probe.
        for (PumpProbe* probe : std::vector(probes_))
            if (!probe->calledInThisPump_)
                probe->Call();
    }

    // Not owned: a probe enters itself in its constructor and leaves in its destructor.
    std::vector<PumpProbe*> probes_;
};

PumpProbe::PumpProbe(std::function<void()> onPump) : onPump_(std::move(onPump))
{
    // Starts the chain; from here on event() posts each successor.
    QCoreApplication::postEvent(this, new QEvent(kPumpEvent));
    Pumps::Add(this);
}

PumpProbe::~PumpProbe()
{
    stopped_ = true;
    QCoreApplication::removePostedEvents(this);
    Pumps::Remove(this);
}

bool PumpProbe::event(QEvent* event)
{
    if (event->type() != kPumpEvent)
        return QObject::event(event);
    // Posted again first: events posted while the queue is worked off wait for the next dispatch.
    QCoreApplication::postEvent(this, new QEvent(kPumpEvent));
    // With the next event already queued, a loop nested inside the call back, such as an open
    // menu's, reaches this probe too.
    Call();
    return true;
}

void PumpProbe::Call()
{
    // Set before the call back, so that PumpFinished does not call a second time for a pump whose
    // dispatch already has.
    calledInThisPump_ = true;
    if (!stopped_)
        onPump_();
}

BoxWatcher::BoxWatcher()
{
    // A modal box holds up the code that opened it in an event loop of its own. The timer fires in
    // that loop too, so the box is answered from within.
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible())
            return;
        // Recorded before the click, which closes the box.
        boxes.push_back({box->windowTitle().toStdString(), box->text().toStdString(),
                         box->icon() == QMessageBox::Critical});
        box->button(QMessageBox::Ok)->click();
    });
    timer_.start(5);
}

bool WaitFor(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, 5000);
}

void ProgramTest::SetUp()
{
    scratch_.emplace("program");
}

void ProgramTest::TearDown()
{
    // The watcher's timer goes while the application still lives, and the folder last, after the
    // program that used it.
    boxes_.reset();
    application_.reset();
    scratch_.reset();
}

void ProgramTest::StartProgram(Screen screen)
{
    const std::string config = (scratch_->Path() / "offscreen.json").string();
    std::ofstream(config) << "{ \"windowFrameMargins\": false, \"screens\": [ { \"name\": \"test\", \"x\": 0, \"y\": 0,"
                          << " \"width\": " << screen.width << ", \"height\": " << screen.height
                          << ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1 } ] }";
    // Qt picks its platform while the application object is constructed, so the file and the
    // variable must be ready by then.
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).c_str());
    static char name[] = "program_test";
    static char* argv[] = {name, nullptr};
    application_ = std::make_unique<TApplication>(1, argv);
    // Before CreateForm, because FormCreate may already open a box that needs an answer.
    boxes_ = std::make_unique<BoxWatcher>();
    Application->Initialize();
    Application->CreateForm(Form1);
}

void ProgramTest::ShowWindow()
{
    Form1->Show();
    ASSERT_TRUE(WaitFor([this] {
        return Window().isVisible() && Window().windowHandle()->isExposed() &&
               Form1->ClientWidth() == Form1->Width();
    }));
    QApplication::processEvents();
}

void RemovePicture(const std::string& name)
{
    std::filesystem::remove(name);
}

void WriteSprite(const std::string& name, int width, int height)
{
    WriteFile(name, BmpBuilder::Rgb24(MakeSprite(width, height)).Build());
}

void WriteBackdrop(const std::string& name, int width, int height)
{
    WriteFile(name, BmpBuilder::Rgb24(MakeBackdrop(width, height)).Build());
}

void ProgramTest::ClickClientArea()
{
    QTest::mouseClick(&Window().View(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
}

void ProgramTest::PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(Window().windowHandle(), key, modifiers);
}

void ProgramTest::Animate(int frames, const std::function<void(int frame)>& atFrame, const std::function<void()>& start)
{
    // A tick sets FrameCount back to 0, which would keep the count from reaching the limit.
    Form1->Timer1->SetEnabled(false);
    int lastSeen = 0;
    PumpProbe probe([&] {
        // Several calls can fall on the same frame, for instance while a menu is open; only a
        // changed count goes on to atFrame.
        if (!Running || FrameCount == lastSeen)
            return;
        lastSeen = FrameCount;
        if (atFrame)
            atFrame(FrameCount);
        // Checked after atFrame, so with frames = 20 the call back still sees frame 20 before
        // Return is pressed.
        if (FrameCount >= frames)
            PressKey(Qt::Key_Return);
    });
    if (start)
        start();
    else
        ClickClientArea();
}

PixelBuffer ProgramTest::ExpectedSurface(int x, int y) const
{
    const PixelBuffer& surface = Form1->Canvas()->Pixels();
    const PixelBuffer none;
    const PixelBuffer& backdrop = Backdrop != nullptr ? Backdrop->Pixels() : none;
    const auto backdropAt = [&](int px, int py) {
        const bool inside = px >= 0 && py >= 0 && px < backdrop.Width() && py < backdrop.Height();
        // Outside the backdrop, or without one, the button face shows.
        return inside ? backdrop.At(px, py) : PixelOf(clBtnFace);
    };
    PixelBuffer expected(surface.Width(), surface.Height(), 0);
    for (int py = 0; py < expected.Height(); ++py)
        for (int px = 0; px < expected.Width(); ++px)
            expected.Set(px, py, backdropAt(px, py));
    const PixelBuffer& sprite = SpriteBuffer != nullptr && !SpriteBuffer->Empty() ? Sprite->Pixels() : none;
    const bool keyed = Sprite->Transparent();
    for (int sy = 0; sy < sprite.Height(); ++sy)
        for (int sx = 0; sx < sprite.Width(); ++sx) {
            const int px = x + sx, py = y + sy;
            // Clips the sprite to the window. At x = -10000 a sprite 64 wide ends at -9937, so the
            // backdrop alone is left.
            if (px < 0 || py < 0 || px >= expected.Width() || py >= expected.Height())
                continue;
            const Pixel own = sprite.At(sx, sy);
            expected.Set(px, py, keyed && own == PixelOf(clBlue) ? backdropAt(px, py) : own);
        }
    return expected;
}
