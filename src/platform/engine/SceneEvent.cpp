/*
 * Holds the table of methods that scene data calls by name, and registers GameObject's SetActive
 * in it.
 */
#include "platform/engine/SceneEvent.h"

#include "platform/engine/GameObject.h"

namespace Platform {

std::map<SceneMethods::Key, std::vector<SceneMethods::Entry>>& SceneMethods::Table() {
    // Built on first use, so registrations in other files work whatever the order of static
    // initialisation.
    static auto* table = new std::map<Key, std::vector<Entry>>();
    return *table;
}

namespace {
const bool gameObjectMethods = [] {
    SceneMethods::Register<GameObject, bool>("SetActive",
                                             [](GameObject& go, bool value) { go.SetActive(value); });
    return true;
}();
} // namespace

} // namespace Platform
