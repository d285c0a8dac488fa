/*
 * Keeps a table from type to resource name and uses it at start-up to load and initialise
 * scriptable singleton assets. Declarations fill the table during static initialisation; the
 * start-up hook later walks the derived types, resolves each name through the base chain and calls
 * Initialize on what loads.
 */
#include "core/SingletonScriptableObject.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Backend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Serialization.h"

namespace BrelkTools::Core::DesignPatterns {

GRAVIK_REGISTER(SingletonScriptableObjectBase, "BrelkTools.Core.DesignPatterns.SingletonScriptableObject")

namespace {
std::unordered_map<const Platform::TypeInfo*, SingletonScriptableObjectAttribute>& Attributes() {
    // Built on first use, so a Declare from another source file's static initialiser works
    // whatever the initialisation order.
    static std::unordered_map<const Platform::TypeInfo*, SingletonScriptableObjectAttribute> map;
    return map;
}

const bool scanRegistered =
    (Platform::StartupHooks::Add(-100, "BrelkTools.Core.DesignPatterns.SingletonScriptableObject",
                                 [](Platform::Engine&) { SingletonScriptableObjectBase::RunStartupScan(); }),
     true);
} // namespace

void SingletonScriptableObjectBase::Declare(const Platform::TypeInfo& type,
                                            SingletonScriptableObjectAttribute attribute) {
    // A repeated declaration for a type replaces the earlier one. The filename is a view, so its
    // text must outlive the table, as a string literal does.
    Attributes()[&type] = attribute;
}

const SingletonScriptableObjectAttribute*
SingletonScriptableObjectBase::AttributeOf(const Platform::TypeInfo& type) {
    for (const Platform::TypeInfo* t = &type; t; t = t->base) {
        auto it = Attributes().find(t);
        if (it != Attributes().end()) return &it->second;
    }
    return nullptr;
}

int SingletonScriptableObjectBase::RunStartupScan() {
    std::vector<const Platform::TypeInfo*> types = Platform::TypeRegistry::Derived(StaticType());
    // Sorting by full name keeps the initialisation order independent of the registry's order.
    std::sort(types.begin(), types.end(), [](const Platform::TypeInfo* a, const Platform::TypeInfo* b) {
        return a->fullName < b->fullName;
    });
    int initialized = 0;
    for (const Platform::TypeInfo* type : types) {
        if (!type->factory) continue;
        const SingletonScriptableObjectAttribute* attribute = AttributeOf(*type);
        if (!attribute) continue;
        Platform::Object* loaded = Platform::Resources::TryLoadObject(attribute->filename, &StaticType());
        // A null or differently typed result fails the cast and is not counted.
        if (auto* asset = dynamic_cast<SingletonScriptableObjectBase*>(loaded)) {
            asset->Initialize();
            ++initialized;
        }
    }
    return initialized;
}

} // namespace BrelkTools::Core::DesignPatterns
