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
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->fullName < b->fullName; });
    return out;
}

} // namespace Platform
