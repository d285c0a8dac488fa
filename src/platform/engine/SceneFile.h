#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class GameObject;
class Scene;
class Engine;

/// Reads scene and prefab files:
///
///   {"objects": [ {"id": 1, "name": "Root", "tag": "Untagged", "layer": 0,
///   "active": true,
///                  "position": [0,0,0], "rotation": [0,0,0], "scale": [1,1,1],
///                  "components": [ {"type": "Gravik.Foo", "id": 2, "enabled":
///                  true, ...fields} ], "children": [ ... ] },
///                 {"prefab": "prefabs/Enemy.prefab.json", "id": 3, "name":
///                 "Enemy 1", "position": [...],
///                  "components": [ {"type": "Gravik.Enemy", "speed": 2} ] } ]}
///
/// Every member is optional but "type" (components) and "prefab" (instances). A component's fields
/// may also be given in a nested "fields" object, read after the others; that is the only way to set
/// a field that is itself named "type".
/// Reference fields hold a local "id" of an object or component of the same
/// file, a content-relative asset path, or null. The components listed on a
/// prefab instance override fields of the instance's first component of that
/// type (or are added when it has none).
class SceneFile {
public:
    /// The farthest an object's position or scale may reach on any axis; beyond it a file is
    /// refused (distances along such a level would overflow).
    static constexpr float maxCoordinate = 1e6f;

    /// Builds the file's root objects detached from the world (nothing wakes). On
    /// failure nothing is left behind and `error` reads "<file>: <JSON location>:
    /// <problem>".
    [[nodiscard]] static bool Build(Engine& engine, std::string_view contentPath,
                                    std::vector<GameObject*>& roots, std::string& error);
};

} // namespace Platform
