/*
 * Hands number formatting to NimbKit::Number, so both namespaces give the same text, and adds
 * digit grouping with a separator chosen by the caller.
 */
#include "core/StringX.h"

#include <fmt/format.h>

#include "core/Number.h"

namespace BrelkTools::Core::Extensions {

std::string StringX::ToStringFormated(float value) {
    return NimbKit::Number::ToStringFormated(value);
}
std::string StringX::ToStringFormated(int value) {
    return NimbKit::Number::ToStringFormated(value);
}
std::string StringX::ToStringFormated(double value) {
    return NimbKit::Number::ToStringFormated(value);
}
std::string StringX::ToStringFormated(long double value) {
    return NimbKit::Number::ToStringFormated(value);
}
std::string StringX::Format(const std::string& number) {
    return NimbKit::Number::Format(number);
}
std::string StringX::GetSuffix(int numberOfThousands) {
    return NimbKit::Number::GetSuffix(numberOfThousands);
}

std::string StringX::SeparateThousands(int value, const std::string& separator) {
    const std::string s = fmt::format("{}", value);
    // The leftover characters form the first group: "1234567" has r = 1, giving "1", then ",234"
    // and ",567".
    const std::size_t r = s.size() % 3;
    std::string result = s.substr(0, r);
    for (std::size_t i = r; i < s.size(); i += 3) result += separator + s.substr(i, 3);
    // With r = 0 the text starts with a separator, so ",123,456" loses its first character here.
    if (!result.empty() && (result[0] == ' ' || result[0] == ',')) result.erase(0, 1);
    return result;
}

} // namespace BrelkTools::Core::Extensions
