#pragma once

#include <string>

namespace NimbKit {

/// The shared way to show large numbers: "1.23K", "4.50M", "2.14B"; small ones keep up to two
/// decimals after a comma ("12,5").
class Number {
public:
    /// The value printed with at most two decimals (no trailing zeros, no leading "0", so 0
    /// prints as the empty text), then passed to `Format`.
    static std::string ToStringFormated(float value);
    static std::string ToStringFormated(int value);
    static std::string ToStringFormated(double value);
    static std::string ToStringFormated(long double value);

    /// Four or more integer digits: the leading 1 to 3 digits, "." and the next two digits
    /// (dropped when "00"; later digits are cut, never rounded), then the thousands suffix.
    /// Fewer digits: the integer part ("0" when empty), then "," and the decimals if any.
    static std::string Format(const std::string& number);

    /// 1 "K", 2 "M", 3 "B", 4 "T", 5 "Q", above 5 the suffix of n − 5 followed by "Q".
    /// Below 1 there is no suffix: the empty text.
    static std::string GetSuffix(int numberOfThousands);

    /// Decimal digits of the value, the minus sign not counted: 1 for 0, 3 for 999 and -999.
    static int Length(int value);
};

namespace Detail {
/// `value` with at most two decimals, halves away from zero, trailing zeros and a lone leading
/// zero dropped: 1234.5 gives "1234.5", 0.25 gives ".25", 0 gives "".
std::string TwoDecimals(long double value);
} // namespace Detail

} // namespace NimbKit
