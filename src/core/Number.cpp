/*
 * Builds display text for numbers in two stages: the value is printed as plain digits with a dot,
 * then Format reshapes that text by counting its integer digits. The stages share only the string,
 * so zero travels as the empty text and Format turns it back into "0". For example 1234567 becomes
 * "1.23M" and 12.5 becomes "12,5".
 */
#include "core/Number.h"

#include <cmath>
#include <cstdint>

#include <fmt/format.h>

namespace NimbKit {

namespace Detail {

std::string TwoDecimals(long double value) {
    if (!std::isfinite(value)) return value != value ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    // Round on the decimal digits as printed, halves away from zero.
    long double scaled = std::round(value * 100.0L);
    // The text holds whole hundredths, so its last two digits are the decimals. Padding to three
    // digits guarantees an integer part: 0.05 gives "5", then "005", and ends as ".05".
    std::string text = fmt::format("{:.0f}", static_cast<double>(std::fabs(scaled)));
    // Also catches small negatives such as -0.001, which would otherwise end up as a lone minus
    // sign.
    if (scaled == 0) return "";
    while (text.size() < 3) text.insert(text.begin(), '0');
    std::string integer = text.substr(0, text.size() - 2);
    std::string decimals = text.substr(text.size() - 2);
    while (!decimals.empty() && decimals.back() == '0') decimals.pop_back();
    if (integer == "0") integer.clear();
    std::string result = scaled < 0 ? "-" : "";
    result += integer;
    if (!decimals.empty()) result += "." + decimals;
    return result;
}

} // namespace Detail

std::string Number::ToStringFormated(float value) {
    // A float prints with the digits it really holds: 1234.5f, not 1234.5000000001.
    return Format(Detail::TwoDecimals(std::stold(fmt::format("{}", value))));
}
std::string Number::ToStringFormated(int value) {
    return Format(value == 0 ? std::string() : fmt::format("{}", value));
}
std::string Number::ToStringFormated(double value) {
    return Format(Detail::TwoDecimals(value));
}
std::string Number::ToStringFormated(long double value) {
    return Format(Detail::TwoDecimals(value));
}

std::string Number::Format(const std::string& number) {
    std::size_t dot = number.find('.');
    // Without a dot, find gives npos and substr takes the whole text.
    std::string integer = number.substr(0, dot);
    const int a = static_cast<int>(integer.size()) - 1;
    if (a > 2) {
        // Size of the leading group, 1 to 3 digits. "12345" has a = 4, so k = 2 and the result is
        // "12.34K".
        const std::size_t k = static_cast<std::size_t>(a % 3 + 1);
        std::string result = integer.substr(0, k);
        std::string next = integer.substr(k, 2);
        if (next != "00") result += "." + next;
        return result + GetSuffix(a / 3);
    }
    std::string result = integer.empty() ? "0" : integer;
    if (dot != std::string::npos) result += "," + number.substr(dot + 1);
    return result;
}

std::string Number::GetSuffix(int numberOfThousands) {
    static const char* const names[] = {"K", "M", "B", "T", "Q"};
    if (numberOfThousands < 1) return "";
    std::string result;
    // n > 5 is the suffix of n − 5 then "Q": peel whole groups of five off the end.
    int n = numberOfThousands;
    // Subtracting one keeps 5 itself in the first group. For 7, extraQ is 1 and n becomes 2,
    // giving "MQ"; for 10 the result is "QQ".
    int extraQ = (n - 1) / 5;
    n -= extraQ * 5;
    result = names[n - 1];
    result.append(static_cast<std::size_t>(extraQ), 'Q');
    return result;
}

int Number::Length(int value) {
    // Widened before negating, since -INT_MIN overflows an int.
    std::int64_t v = value < 0 ? -static_cast<std::int64_t>(value) : value;
    int digits = 1;
    while (v >= 10) {
        v /= 10;
        ++digits;
    }
    return digits;
}

} // namespace NimbKit
