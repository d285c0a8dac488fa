#pragma once

#include <string_view>
#include <vector>

#include "game/Element.h"
#include "platform/engine/Object.h"

namespace BrelkTools::Core::DesignPatterns::Datastores {

/// A data asset listing elements of type T (an Element), looked up by GUID or display name. A
/// concrete store derives from Store<T> and declares itself with GRAVIK_OBJECT.
template <class T> class Store : public Platform::Asset {
public:
    const std::vector<Platform::Ref<T>>& Elements() const { return elements; }

    /// Initialises every element in list order (missing references are skipped).
    virtual void Initialize() {
        for (auto& element : elements)
            if (T* e = element.Get()) e->Initialize();
    }
    /// The first element whose GUID equals `guid` exactly, or null.
    T* GetElementByGuid(std::string_view guid) const {
        for (auto& element : elements)
            if (T* e = element.Get(); e && e->Guid() == guid) return e;
        return nullptr;
    }
    /// The first element whose display name equals `name` exactly, or null.
    T* GetElementByName(std::string_view name) const {
        for (auto& element : elements)
            if (T* e = element.Get(); e && e->Name() == name) return e;
        return nullptr;
    }

    template <class V> void Reflect(V& v) {
        Platform::Asset::Reflect(v);
        v("elements", elements);
    }

protected:
    std::vector<Platform::Ref<T>> elements;
};

} // namespace BrelkTools::Core::DesignPatterns::Datastores
