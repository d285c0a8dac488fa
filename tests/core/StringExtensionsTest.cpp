/*
 * Pins down the text and colour helpers through fixed input and output pairs: cleaning identifiers
 * and file names, converting text to and from hex, and parsing or altering colours. Bad hex input
 * gives a fallback value and one warning, which the tests count through a log capture opened just
 * before the failing calls.
 */
#include "core/StringExtensions.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/engine/Log.h"

using BrelkTools::Core::Extensions::ColorExtensions;
using NimbKit::StringExtensions;

namespace CoreTest {
namespace {

struct CleanRow {
    const char* name;
    std::string text, className, fileName;
};
class StringCleanTest : public ::testing::TestWithParam<CleanRow> {};
TEST_P(StringCleanTest, IdentifiersAndFileNames) {
    EXPECT_EQ(StringExtensions::ClassNameClean(GetParam().text), GetParam().className);
    EXPECT_EQ(StringExtensions::FileNameClean(GetParam().text), GetParam().fileName);
}
// The two cleaners differ on leading digits: "3d model" becomes "DModel3" as a class name, with
// the digit moved to the end, but "3dModel" as a file name. When nothing is left, the class name
// is empty while the file name falls back to "unnamed".
INSTANTIATE_TEST_SUITE_P(
    Rows, StringCleanTest,
    ::testing::Values(CleanRow{"Words", "my class-name_x", "MyClassNameX", "MyClassNameX"},
                      CleanRow{"LeadingDigits", "3d model", "DModel3", "3dModel"},
                      CleanRow{"Punctuation", "my file-v2.txt", "MyFileV2.txt", "MyFileV2Txt"},
                      CleanRow{"Empty", "", "", "unnamed"}, CleanRow{"NothingKept", "--", "", "unnamed"},
                      CleanRow{"OnlyDigits", "42", "42", "42"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(StringExtensionsTest, HexRoundTripAndBadHex) {
    // Each character takes four hex digits: 'A' is 0x41, giving "0041", and 'z' is 0x7a, giving
    // "007a". Output is lower case, and upper case is accepted on the way back.
    EXPECT_EQ(StringExtensions::ConvertAsciiToHex("Az"), "0041007a");
    EXPECT_EQ(StringExtensions::ConvertHexToAscii("0041007A"), "Az");
    EXPECT_EQ(StringExtensions::ConvertHexToAscii(StringExtensions::ConvertAsciiToHex("a b\n~")), "a b\n~");
    Platform::LogCapture log;
    // Three ways to fail: a length that is no multiple of four, a digit outside hex, and 0x0141,
    // which is 321 and too large for one byte.
    EXPECT_EQ(StringExtensions::ConvertHexToAscii("004"), "");
    EXPECT_EQ(StringExtensions::ConvertHexToAscii("00g1"), "");
    EXPECT_EQ(StringExtensions::ConvertHexToAscii("0141"), "");
    EXPECT_EQ(log.CountLevel(Platform::LogLevel::Warning), 3);
}

TEST(StringExtensionsTest, Colours) {
    // The leading # is optional and alpha becomes 1; 0x80 is 128, hence 128/255.
    EXPECT_EQ(ColorExtensions::HexToColor("#FF8000"), Platform::Color(1, 128 / 255.0f, 0, 1));
    EXPECT_EQ(ColorExtensions::HexToColor("00ff00"), Platform::Color(0, 1, 0, 1));
    Platform::LogCapture log;
    EXPECT_EQ(ColorExtensions::HexToColor("12345"), Platform::Color::Black());
    EXPECT_EQ(ColorExtensions::HexToColor("zz0000"), Platform::Color::Black());
    EXPECT_EQ(log.CountLevel(Platform::LogLevel::Warning), 2);
    EXPECT_EQ(ColorExtensions::WithAlpha({1, 0, 0, 1}, 0.5f), Platform::Color(1, 0, 0, 0.5f));
    // Red, green and blue come from the second colour, while alpha 0.25 stays from the first.
    EXPECT_EQ(ColorExtensions::WithColor({1, 0, 0, 0.25f}, {0, 1, 0, 1}), Platform::Color(0, 1, 0, 0.25f));
}

} // namespace
} // namespace CoreTest
