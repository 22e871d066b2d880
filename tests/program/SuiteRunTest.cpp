// A suite of cases in one run on the offscreen platform: each run's case chosen through the menu's own
// handlers in the interleaved order, its timed part exactly as long as asked, and a record of each run
// in the report that a strict parser reads.
#include "ProgramFixture.h"

#include "CommandLine.h"
#include "UnattendedRun.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <fstream>
#include <sstream>
#include <utility>

namespace {

// What the menu's handlers left each time a size item was chosen: the sprite's width and its key.
struct Choice {
    int spriteWidth;
    bool keyed;
    bool operator==(const Choice&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Choice& choice)
{
    return out << choice.spriteWidth << (choice.keyed ? " keyed" : " opaque");
}

struct SuiteCase {
    const char* name;
    std::vector<const char*> arguments;
    // In the order the runs came.
    std::vector<Choice> choices;
    std::vector<std::string> caseNames;
    // Frames of every run's timed part, where the run asks for a count.
    std::optional<int> framesPerRun;
};

class SuiteRunTest : public ProgramTest, public testing::WithParamInterface<SuiteCase> {};

constexpr Choice kSmallKeyed{32, true}, kSmallOpaque{32, false}, kNormalKeyed{64, true}, kNormalOpaque{64, false},
    kLargeKeyed{256, true}, kLargeOpaque{256, false};

TEST_P(SuiteRunTest, EachRunThroughTheMenusHandlers)
{
    const SuiteCase& c = GetParam();
    std::vector<const char*> arguments{"framolux", "--report", "json", "--report-file", "suite.json"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const CommandLine line = ParseCommandLine(arguments);
    ASSERT_EQ(line.error, "");

    StartProgram();
    std::vector<Choice> choices;
    int transparencySwitches = 0;
    bool sizeChosen = false;
    // The items' own handlers, watched: a size choice loads the sprite and then starts the animation
    // through the window's click, where what it animates is seen (the first choice's click returns only
    // at the end of the whole run).
    for (TMenuItem* item : {Form1->smallBitmap, Form1->normalBitmap, Form1->largeBitmap}) {
        const TNotifyEvent chosen = item->OnClick;
        item->OnClick = [&sizeChosen, chosen](TObject* sender) {
            sizeChosen = true;
            chosen(sender);
        };
    }
    const TNotifyEvent click = Form1->OnClick;
    Form1->OnClick = [&choices, &sizeChosen, click](TObject* sender) {
        if (std::exchange(sizeChosen, false))
            choices.push_back({Sprite->Width(), Sprite->Transparent()});
        click(sender);
    };
    const TNotifyEvent switched = Form1->transparent1->OnClick;
    Form1->transparent1->OnClick = [&transparencySwitches, switched](TObject* sender) {
        ++transparencySwitches;
        switched(sender);
    };
    UnattendedRun run(line.options);
    run.Attach();
    Application->Run();
    EXPECT_EQ(run.Finish(), 0);
    EXPECT_EQ(choices, c.choices);
    // The key is switched only where the next case's differs from the check mark's.
    int changes = 0;
    for (std::size_t i = 0; i < choices.size(); ++i)
        changes += choices[i].keyed != (i == 0 ? true : choices[i - 1].keyed);
    EXPECT_EQ(transparencySwitches, changes);
    EXPECT_TRUE(boxes_->boxes.empty());

    std::ostringstream text;
    text << std::ifstream("suite.json").rdbuf();
    QJsonParseError error{};
    const QJsonObject report = QJsonDocument::fromJson(QByteArray::fromStdString(text.str()), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << "\n" << text.str();
    const QJsonArray cases = report["cases"].toArray();
    ASSERT_EQ(std::size_t(cases.size()), c.caseNames.size()) << text.str();
    std::size_t runs = 0;
    double geometric = 1;
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const QJsonObject record = cases[i].toObject();
        EXPECT_EQ(record["case"].toString().toStdString(), c.caseNames[std::size_t(i)]);
        for (const QJsonValue value : record["runs"].toArray()) {
            const QJsonObject timed = value.toObject();
            ++runs;
            if (c.framesPerRun) {
                EXPECT_EQ(timed["frames"].toInt(), *c.framesPerRun) << text.str();
            }
            EXPECT_GT(timed["fps"].toDouble(), 0) << text.str();
            EXPECT_EQ(timed["presented_frames"], QJsonValue::Null);
            EXPECT_EQ(timed["presented_reason"].toString().toStdString(),
                      "the offscreen platform has no window system to count presented frames on");
        }
        geometric *= record["fps_mean"].toDouble();
    }
    EXPECT_EQ(runs, c.choices.size());
    // Of the means as written, to one decimal each: a relative error of a few in a hundred thousand.
    const double score = std::pow(geometric, 1.0 / double(cases.size()));
    EXPECT_NEAR(report["geometric_mean_fps"].toDouble(), score, 1e-4 * score);
    EXPECT_EQ(report["asked_repeat"].toInt(), int(c.choices.size() / c.caseNames.size()));
}

const SuiteCase kSuites[] = {
    {"suite_by_frames_without_warm_up",
     {"--suite", "--frames", "20", "--warm-up", "0", "--count-presented"},
     {kSmallKeyed, kSmallOpaque, kNormalKeyed, kNormalOpaque, kLargeKeyed, kLargeOpaque},
     {"small-keyed", "small-opaque", "normal-keyed", "normal-opaque", "large-keyed", "large-opaque"},
     20},
    {"two_cases_repeated_round_by_round_by_time",
     {"--cases", "large-opaque,small-keyed", "--repeat", "2", "--seconds", "0.05", "--warm-up", "0.02",
      "--count-presented"},
     {kLargeOpaque, kSmallKeyed, kLargeOpaque, kSmallKeyed},
     {"large-opaque", "small-keyed"},
     std::nullopt},
    {"one_case_three_times_with_a_warm_up", {"--cases", "normal-opaque", "--repeat", "3", "--frames", "7",
      "--warm-up", "0.02", "--count-presented"},
     {kNormalOpaque, kNormalOpaque, kNormalOpaque}, {"normal-opaque"}, 7},
};

INSTANTIATE_TEST_SUITE_P(Cases, SuiteRunTest, testing::ValuesIn(kSuites),
                         [](const testing::TestParamInfo<SuiteCase>& c) { return std::string(c.param.name); });

} // namespace
