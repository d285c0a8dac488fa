#pragma once

#include <string>
#include <typeinfo>

namespace NimbKit {

/// The full name of a C++ type the way the rest of the game spells type names: namespaces and
/// enclosing classes joined with dots ("NimbKit.FrameLoop.OnUpdate"). Used to key and report
/// plain (non-reflected) event and signal types.
std::string FullTypeName(const std::type_info& type);

template <class T> const std::string& FullTypeName() {
    static const std::string name = FullTypeName(typeid(T));
    return name;
}

} // namespace NimbKit
