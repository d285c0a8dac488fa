/*
 * Keeps one process-wide table of reflected types, which type registration fills and name or
 * base-type lookups read. Registering puts a type in three views at once: a list in registration
 * order, a map by full name and a map by short name. The table holds addresses only, so a
 * registered TypeInfo must outlive every lookup.
 */
#include "platform/engine/TypeInfo.h"

#include <algorithm>
#include <unordered_map>

namespace Platform {

namespace {
struct Registry {
    std::vector<const TypeInfo*> all;
    std::unordered_map<std::string, const TypeInfo*> byFull;
    std::unordered_map<std::string, std::vector<const TypeInfo*>> byShort;
};
// Created on first call, because registrations run in static initialisers of several source files
// in no fixed order. It is never deleted, so it also outlasts static destruction.
Registry& Reg() {
    static Registry* registry = new Registry();
    return *registry;
}
} // namespace

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

void TypeRegistry::Register(const TypeInfo& type) {
    Registry& r = Reg();
    // The first type under a full name wins. Returning here also keeps a repeat out of byShort,
    // where a second entry would make the short name ambiguous.
    if (r.byFull.count(type.fullName)) return;
    r.all.push_back(&type);
    r.byFull[type.fullName] = &type;
    r.byShort[type.name].push_back(&type);
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    Registry& r = Reg();
    std::string key(name);
    if (auto it = r.byFull.find(key); it != r.byFull.end()) return it->second;
    if (auto it = r.byShort.find(key); it != r.byShort.end() && it->second.size() == 1)
        return it->second.front();
    return nullptr;
}

const std::vector<const TypeInfo*>& TypeRegistry::All() {
    return Reg().all;
}

std::vector<const TypeInfo*> TypeRegistry::Derived(const TypeInfo& base) {
    std::vector<const TypeInfo*> out;
    for (const TypeInfo* t : Reg().all)
        if (t->factory && t->IsA(base)) out.push_back(t);
    // Registration order can vary with static initialisation, so sorting by full name keeps the
    // result repeatable.
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->fullName < b->fullName; });
    return out;
}

namespace Detail {

std::string DottedFromSignature(std::string_view signature) {
    // GCC: "... DottedTypeName() [with T = A::B::C]"; clang: "... DottedTypeName() [T = A::B::C]".
    const std::size_t start = signature.find("T = ");
    if (start == std::string_view::npos) return std::string(signature);
    std::string_view name = signature.substr(start + 4);
    // GCC may list more substitutions after a ';'. With neither character present, the whole rest
    // is kept.
    name = name.substr(0, name.find_first_of(";]"));
    std::string dotted;
    dotted.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            dotted += '.';
            ++i;
        } else {
            dotted += name[i];
        }
    }
    return dotted;
}

} // namespace Detail

} // namespace Platform
