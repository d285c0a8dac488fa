/*
 * Checks how a label puts the level number through a format string set by an author, and what it
 * shows when the format does not fit. Each row is one format with its expected text, compared both
 * in the Text component and in the label's own result.
 */
#include "ui/LevelNumberLabel.h"

#include <gtest/gtest.h>

#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

using namespace Platform;
using Menus::LevelNumberLabel;

namespace {

struct FormatCase {
    const char* name;
    const char* format;
    /// What the label shows for the first level.
    const char* shown;
};

class LevelNumberLabelTest : public Testing::EngineTest, public ::testing::WithParamInterface<FormatCase> {};

// A format the number cannot go through shows "LEVEL 1" instead, and nothing stops.
TEST_P(LevelNumberLabelTest, ShowsTheLevelThroughItsFormat) {
    // Created inactive so that the text and format are in place before the label wakes and writes
    // for the first time.
    GameObject& go = GameObject::CreateInactive("Level");
    Text& text = go.AddComponent<Text>();
    auto& label = go.AddComponent<LevelNumberLabel>();
    label.text = &text;
    label.format = GetParam().format;
    go.SetActive(true);
    EXPECT_EQ(text.GetText(), GetParam().shown);
    EXPECT_EQ(label.Label(), GetParam().shown);
}

// The rows up to "NoField" are formats that work: "{:*^5}" centres 1 in five characters filled
// with stars, and "{{{}}}" is an escaped brace, the number and another escaped brace. From
// "Unclosed" on the format is malformed, asks for an argument beyond the first or has a
// specification that does not suit an integer, so the fallback appears.
INSTANTIATE_TEST_SUITE_P(
    Formats, LevelNumberLabelTest,
    ::testing::Values(
        FormatCase{"Shipped", "LEVEL {}", "LEVEL 1"}, FormatCase{"Bare", "{}", "1"},
        FormatCase{"Indexed", "Level {0}", "Level 1"}, FormatCase{"IndexedTwice", "{0}/{0}", "1/1"},
        FormatCase{"Zeros", "{:03}", "001"}, FormatCase{"Right", "{:>4}", "   1"},
        FormatCase{"FilledCentre", "{:*^5}", "**1**"}, FormatCase{"Sign", "{:+d}", "+1"},
        FormatCase{"Hex", "{:#x}", "0x1"}, FormatCase{"EmptySpec", "N{:}", "N1"},
        FormatCase{"Braces", "{{{}}}", "{1}"}, FormatCase{"NoField", "GO", "GO"},
        FormatCase{"Unclosed", "LEVEL {", "LEVEL 1"}, FormatCase{"LoneClose", "LEVEL }", "LEVEL 1"},
        FormatCase{"TwoFields", "{} of {}", "LEVEL 1"}, FormatCase{"SecondArgument", "{1}", "LEVEL 1"},
        FormatCase{"Named", "{level}", "LEVEL 1"}, FormatCase{"Mixed", "{} {0}", "LEVEL 1"},
        FormatCase{"Precision", "{:.2}", "LEVEL 1"}, FormatCase{"FloatType", "{:f}", "LEVEL 1"},
        FormatCase{"NestedWidth", "{:{}}", "LEVEL 1"}, FormatCase{"BadSpec", "{:?}", "LEVEL 1"}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
