#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Platform {
class Engine;
}
namespace NimbGame::Levels {
class LevelProgression;
}

namespace Gravik::Levels {

/// One thing a designer must fix in a level: the level's name, the object (its path from the
/// level's root, "Opponents/Giant 1/Inside 2"), the field and what is wrong with it.
struct LevelProblem {
    std::string level;
    std::string object;
    std::string field;
    std::string message;
    /// "Level03: Obstacles/Block 2: layer: Default is not one of the layers the crowd's head avoids"
    std::string Line() const;
};

/// Checks levels as the game loads them (the progression asset, the level data assets and the
/// scene files through the engine's own loaders) without waking anything: no level is played.
///
/// A level is sound when its level scene component holds its track, crowd head and cameras; the
/// head has its sphere, its crowd template and obstacle layers; the track is wider than the
/// head's sphere and the crowd's lateral spread; every collider sits on the layer its role needs
/// (obstacles on a layer the head avoids, opponents' targets on the bullets' layers, contact
/// volumes on the layers crowd members touch); every opponent carries the enabled renderer whose
/// visibility wakes its animator and movement; groups have a template and giants their contents;
/// allies are linked to opponents of the same level; no obstacle leaves less than the head's
/// width free on both sides; and the goal's volume spans the track with its gathering point
/// (`allyPoint`) ahead of it.
class LevelValidator {
public:
    /// Problems of the level scene `sceneName` ("Level03", as `--scene` takes it). A missing or
    /// malformed file is one problem naming the file's error.
    static std::vector<LevelProblem> ValidateScene(Platform::Engine& engine, std::string_view sceneName);
    /// Problems of every level `progression` can serve (its default level and every level of every
    /// step, each once, in order): an empty loop or step, a level asset without a scene, and the
    /// problems of each level's scene.
    static std::vector<LevelProblem>
    ValidateProgression(Platform::Engine& engine, const NimbGame::Levels::LevelProgression& progression);
    /// The command line's `--validate [LEVEL...]`: the named level scenes, or without names every
    /// level of the "LevelProgression" resource. Prints one line per problem and a summary on
    /// stdout; returns 1 when a problem was found, else 0.
    static int RunCommand(Platform::Engine& engine, const std::vector<std::string>& levels);
};

} // namespace Gravik::Levels
