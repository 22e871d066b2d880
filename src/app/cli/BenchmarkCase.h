// The benchmark's cases: a sprite size and a key setting, each named as the command line names it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class SpriteSize { Small, Normal, Large };

// Every size, in the menu's order.
inline constexpr std::array kSpriteSizes{SpriteSize::Small, SpriteSize::Normal, SpriteSize::Large};

// "small", "normal" or "large", as the menu's items and the command line name the sizes.
const char* SpriteSizeName(SpriteSize size);

struct BenchmarkCase {
    SpriteSize size = SpriteSize::Normal;
    bool keyed = true;

    bool operator==(const BenchmarkCase&) const = default;
};

// "small-keyed", "large-opaque" ...
std::string CaseName(const BenchmarkCase& benchmarkCase);

// The six cases in the order a suite runs them: small, normal, large, each keyed and then opaque.
std::vector<BenchmarkCase> AllCases();

// The cases of a list of names joined by commas, in its order (a name may come twice); nothing where a
// name is no case's or the list is empty.
std::optional<std::vector<BenchmarkCase>> ParseCaseList(std::string_view list);

// What --list-cases prints: a line per case, its name and what it draws.
std::string CaseListText();
