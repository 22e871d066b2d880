// Runs the real main window headless on the toolkit's offscreen platform, driven by real events.
#pragma once

#include "FormWindow.h"
#include "ProgramScratch.h"
#include "ToolkitAccess.h"
#include "Unit1.h"

#include <QMessageBox>
#include <QObject>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Calls back once in every pump of the event loop, which in the animation means once per frame, after the
// frame has been counted, and again in every dispatch of events in a pump, menus' modal loops included.
// The animation dispatches events only every millisecond: a pump without a dispatch calls back as it
// ends.
class PumpProbe final : public QObject {
public:
    explicit PumpProbe(std::function<void()> onPump);
    ~PumpProbe() override;
    bool event(QEvent* event) override;

private:
    class Pumps;
    void Call();

    std::function<void()> onPump_;
    bool stopped_ = false;
    bool calledInThisPump_ = false;
};

// Answers every message box that opens with OK, recording its title and text.
class BoxWatcher {
public:
    struct Box {
        std::string title;
        std::string text;
        bool critical = false;
    };
    BoxWatcher();
    std::vector<Box> boxes;

private:
    QTimer timer_;
};

struct Screen {
    int width = 800;
    int height = 600;
};

class ProgramTest : public testing::Test {
protected:
    // Pictures in the scratch folder: the four shipped ones unless a test changes that.
    void SetUp() override;
    void TearDown() override;

    // Starts the application and creates Form1 in the scratch folder (FormCreate runs here).
    void StartProgram(Screen screen = {});
    // Shows the window maximized, as the event loop does, and waits until its geometry settles.
    void ShowWindow();

    // Clicks the client area; the animation runs inside this call until something stops it.
    void ClickClientArea();
    void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Starts the animation (by a click unless `start` says otherwise), runs it until it has counted
    // `frames` frames, calling `atFrame` after each one, then stops it with Return. The frame-rate
    // timer is stopped, so FrameCount counts from the start.
    void Animate(int frames, const std::function<void(int frame)>& atFrame = {}, const std::function<void()>& start = {});

    FormWindow& Window() { return ToolkitAccess::Window(*Form1); }
    const PixelBuffer& Surface() { return Form1->Canvas()->Pixels(); }
    // The window as it must look with the sprite presented at (x, y) over the backdrop (no sprite when
    // there is no buffer to present it with).
    PixelBuffer ExpectedSurface(int x, int y) const;

    std::optional<ProgramScratch> scratch_;
    std::unique_ptr<BoxWatcher> boxes_;

private:
    std::unique_ptr<TApplication> application_;
};

// Pumps events until the condition holds or five seconds pass.
bool WaitFor(const std::function<bool()>& condition);

// Pictures in the current folder, which is the test's scratch folder (any other bytes: WriteFile).
void RemovePicture(const std::string& name);
void WriteSprite(const std::string& name, int width, int height);
void WriteBackdrop(const std::string& name, int width, int height);
