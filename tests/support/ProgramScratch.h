// One run of the program in a test: a scratch folder holding the shipped pictures, and afterwards the
// program's state as a fresh process has it.
#pragma once

#include "ScratchFolder.h"
#include "Unit1.h"

#include <filesystem>
#include <string>

// The program opens its pictures by name from the current folder and keeps its animation in globals
// that nothing frees: each test gets its own folder with the four shipped pictures, and on leaving the
// pictures are freed and the globals put back, so that the next test starts as the program does.
// Destroy the application first: its form draws with these pictures until it is gone.
class ProgramScratch {
public:
    explicit ProgramScratch(const std::string& name) : folder_(name)
    {
        for (const char* picture : {"blu.bmp", "figlo.bmp", "figlo2.bmp", "figlo3.bmp"})
            std::filesystem::copy_file(std::filesystem::path(FRAMOLUX_ASSETS) / picture, folder_.Path() / picture);
    }
    ~ProgramScratch()
    {
        delete Backdrop;
        delete Sprite;
        delete SpriteBuffer;
        Form1 = nullptr;
        Backdrop = Sprite = SpriteBuffer = nullptr;
        BufferRect = WorkRect = TRect{};
        SpriteX = SpriteY = PrevX = PrevY = DeltaX = DeltaY = FrameCount = 0;
        Running = false;
    }
    ProgramScratch(const ProgramScratch&) = delete;
    ProgramScratch& operator=(const ProgramScratch&) = delete;

    const std::filesystem::path& Path() const { return folder_.Path(); }

private:
    ScratchFolder folder_;
};
