// Helpers the picture tests share: outcomes of a load, pixel lists, and a scratch folder to load from.
#pragma once

#include "BmpReader.h"
#include "PixelBuffer.h"
#include "PixelFixtures.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

// What a load gave: a picture, or the failure's message and detail.
struct Outcome {
    std::optional<PixelBuffer> picture;
    std::string message;
    std::string detail;
};

template <typename Load>
Outcome OutcomeOf(Load&& load)
{
    try {
        return Outcome{load(), {}, {}};
    } catch (const BmpError& error) {
        return Outcome{std::nullopt, error.Message(), error.Detail()};
    }
}

using fixture::AllPixels;

inline void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A name fit for a parameterised test: every character but letters and digits becomes '_'.
inline std::string TestNameFrom(std::string text)
{
    std::replace_if(
        text.begin(), text.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return text;
}

// A fresh folder that is the current one while this object lives, since files are opened by relative name.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name)
        : previous_(std::filesystem::current_path()),
          path_(std::filesystem::temp_directory_path() / ("framolux-" + name + "-" + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        std::filesystem::current_path(path_);
    }
    ~ScratchFolder()
    {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(path_);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};
