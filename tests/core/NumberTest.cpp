/*
 * Checks how numbers become short text such as 1.23K, and how digits are counted and grouped. The
 * same format table runs through both Number and StringX, so a change to one that is not made in
 * the other fails here. Text input is cut to two decimals, while typed values below one thousand
 * are rounded to two.
 */
#include "core/Number.h"

#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "core/StringX.h"

using BrelkTools::Core::Extensions::StringX;
using NimbKit::Number;

namespace CoreTest {
namespace {

struct FormatRow {
    const char* name;
    std::string text;
    std::string expected;
};
class NumberFormatTest : public ::testing::TestWithParam<FormatRow> {};
TEST_P(NumberFormatTest, BothCopiesFormatAlike) {
    EXPECT_EQ(Number::Format(GetParam().text), GetParam().expected);
    EXPECT_EQ(StringX::Format(GetParam().text), GetParam().expected);
}
// From one thousand up the decimals follow a dot and are cut, so 1239 gives 1.23K. They vanish
// when both are zero, as in 1K, but 1.50M keeps its last zero. Below one thousand the separator is
// a comma.
INSTANTIATE_TEST_SUITE_P(
    Rows, NumberFormatTest,
    ::testing::Values(FormatRow{"Empty", "", "0"}, FormatRow{"ThreeDigits", "999", "999"},
                      FormatRow{"Thousand", "1000", "1K"}, FormatRow{"CutNotRounded", "1239", "1.23K"},
                      FormatRow{"ZeroAfterDot", "1050", "1.05K"}, FormatRow{"Million", "1500000", "1.50M"},
                      FormatRow{"TwoLeading", "12345678", "12.34M"},
                      FormatRow{"DecimalsDropped", "1234.5", "1.23K"},
                      FormatRow{"CommaDecimal", "12.5", "12,5"}, FormatRow{"NoIntegerPart", ".5", "0,5"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(NumberTest, ToStringFormatedForEachNumberType) {
    EXPECT_EQ(Number::ToStringFormated(999), "999");
    EXPECT_EQ(Number::ToStringFormated(1000), "1K");
    EXPECT_EQ(Number::ToStringFormated(1234.5f), "1.23K");
    EXPECT_EQ(Number::ToStringFormated(2147483647), "2.14B");
    EXPECT_EQ(Number::ToStringFormated(0.25f), "0,25");
    EXPECT_EQ(Number::ToStringFormated(0), "0");
    EXPECT_EQ(Number::ToStringFormated(0.0), "0");
    EXPECT_EQ(Number::ToStringFormated(12.504), "12,5") << "two decimals, trailing zero dropped";
    // Rounding to two decimals gives 1.00, whose zeros are then dropped.
    EXPECT_EQ(Number::ToStringFormated(0.999), "1");
    EXPECT_EQ(Number::ToStringFormated(1e18L), "1KQ"); // 10^18 is six thousands
    EXPECT_EQ(StringX::ToStringFormated(2500000.0), "2.50M");
}

TEST(NumberTest, SuffixesRepeatQ) {
    EXPECT_EQ(Number::GetSuffix(1), "K");
    EXPECT_EQ(Number::GetSuffix(5), "Q");
    // Beyond five, each further five adds a Q at the end: 6 is 1 + 5, hence K and Q, and 11 is 1 +
    // 5 + 5.
    EXPECT_EQ(Number::GetSuffix(6), "KQ");
    EXPECT_EQ(Number::GetSuffix(10), "QQ");
    EXPECT_EQ(Number::GetSuffix(11), "KQQ");
    EXPECT_EQ(Number::GetSuffix(0), "") << "no suffix below one thousand, and no endless loop";
    EXPECT_EQ(Number::GetSuffix(-3), "");
}

TEST(NumberTest, LengthCountsDigitsWithoutTheSign) {
    EXPECT_EQ(Number::Length(0), 1);
    EXPECT_EQ(Number::Length(9), 1);
    EXPECT_EQ(Number::Length(10), 2);
    EXPECT_EQ(Number::Length(999999999), 9);
    EXPECT_EQ(Number::Length(INT_MAX), 10);
    EXPECT_EQ(Number::Length(-50), 2);
    // The magnitude 2147483648 does not fit in an int, so negating the argument as an int would
    // overflow.
    EXPECT_EQ(Number::Length(INT_MIN), 10);
}

TEST(NumberTest, SeparateThousands) {
    EXPECT_EQ(StringX::SeparateThousands(1234567, ","), "1,234,567");
    EXPECT_EQ(StringX::SeparateThousands(123456, " "), "123 456");
    // Each full group of three gets a separator before it, which leaves one at the front when the
    // digit count divides by three.
    EXPECT_EQ(StringX::SeparateThousands(123456, "."), ".123.456") << "only a space or comma is trimmed";
    EXPECT_EQ(StringX::SeparateThousands(12, ","), "12");
    EXPECT_EQ(StringX::SeparateThousands(0, ","), "0");
}

} // namespace
} // namespace CoreTest
