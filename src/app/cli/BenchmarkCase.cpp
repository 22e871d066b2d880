// The cases' names, their list and the parsing of a list of names.
#include "BenchmarkCase.h"

#include <algorithm>

const char* SpriteSizeName(SpriteSize size)
{
    switch (size) {
    case SpriteSize::Small: return "small";
    case SpriteSize::Normal: return "normal";
    case SpriteSize::Large: return "large";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return "normal";
}

std::string CaseName(const BenchmarkCase& benchmarkCase)
{
    return std::string(SpriteSizeName(benchmarkCase.size)) + (benchmarkCase.keyed ? "-keyed" : "-opaque");
}

std::vector<BenchmarkCase> AllCases()
{
    std::vector<BenchmarkCase> cases;
    for (const SpriteSize size : kSpriteSizes)
        for (const bool keyed : {true, false})
            cases.push_back({size, keyed});
    return cases;
}

// One unknown name fails the whole list; repeated names are kept, in the order given.
std::optional<std::vector<BenchmarkCase>> ParseCaseList(std::string_view list)
{
    const std::vector<BenchmarkCase> all = AllCases();
    std::vector<BenchmarkCase> cases;
    // The <= lets an empty last name be looked up and refused: "small-keyed," has 12 characters,
    // the next name starts at 12, and no case matches it. An empty list fails the same way.
    for (std::size_t at = 0; at <= list.size();) {
        const std::size_t end = std::min(list.find(',', at), list.size());
        const std::string_view name = list.substr(at, end - at);
        const auto found = std::find_if(all.begin(), all.end(), [&](const BenchmarkCase& c) { return CaseName(c) == name; });
        if (found == all.end())
            return std::nullopt;
        cases.push_back(*found);
        at = end + 1;
    }
    return cases;
}

std::string CaseListText()
{
    // The longest name, "normal-opaque", has 13 characters, so at least two spaces follow each
    // name; resize would cut one longer than 15.
    constexpr std::size_t kNameColumns = 15;
    std::string text;
    for (const BenchmarkCase& c : AllCases()) {
        std::string name = CaseName(c);
        name.resize(kNameColumns, ' ');
        text += name + "the " + SpriteSizeName(c.size) + " sprite, " +
                (c.keyed ? "its blue see-through (transparency on)" : "drawn whole (transparency off)") + "\n";
    }
    return text;
}
