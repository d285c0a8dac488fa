#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Assets.h"

namespace BrelkTools::Core::DesignPatterns::Datastores {

/// A random (version 4) GUID in its usual 36-character text form.
std::string NewGuid();

/// A data asset kept in a Store, found by its GUID or its display name. Its initialisation state
/// is run-time only and never written to the file.
class Element : public Platform::Asset {
    GRAVIK_OBJECT(Element, Platform::Asset)

public:
    Element();

    const std::string& Guid() const { return guid; }
    /// The display name ("Unnamed" by default); distinct from the asset's file name.
    const std::string& Name() const { return _name; }
    bool Initialized() const { return initialized; }

    /// Marks the element initialised, then runs and drops the waiting callbacks in order.
    virtual void Initialize();
    /// Runs `callback` now if the element is initialised, else once it is.
    void AfterInitialization(std::function<void()> callback);

    template <class V> void Reflect(V& v) {
        Platform::Asset::Reflect(v);
        v("guid", guid);
        v("_name", _name);
    }

private:
    std::string guid;
    std::string _name = "Unnamed";
    bool initialized = false;
    std::vector<std::function<void()>> OnInitialize;
};

} // namespace BrelkTools::Core::DesignPatterns::Datastores
