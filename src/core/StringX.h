#pragma once

#include <string>

namespace BrelkTools::Core::Extensions {

/// Number texts of the tool kit; the formatting is the same as `NimbKit::Number`'s.
class StringX {
public:
    static std::string ToStringFormated(float value);
    static std::string ToStringFormated(int value);
    static std::string ToStringFormated(double value);
    static std::string ToStringFormated(long double value);
    static std::string Format(const std::string& number);
    static std::string GetSuffix(int numberOfThousands);

    /// Groups of three digits with `separator` in front of each; a leading space or comma is
    /// removed, any other leading separator stays (123456 with "." gives ".123.456"). A minus
    /// sign counts as a digit.
    static std::string SeparateThousands(int value, const std::string& separator);
};

} // namespace BrelkTools::Core::Extensions
