#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace Testing {

/// A fresh temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return path; }
    std::string File(const std::string& name) const { return path + "/" + name; }

private:
    std::string path;
};

/// A running headless engine per test: its own temporary data folder, the
/// repository's content (or the test content folder with `UseTestContent()`),
/// seeded random, 1/60 s frames.
class EngineTest : public ::testing::Test {
protected:
    EngineTest();
    ~EngineTest() override;

    Platform::Engine& GetEngine() { return *engine; }
    /// Replaces the engine with one reading tests/content.
    void UseTestContent();
    /// Replaces the engine (a restart of the game on the same data folder); `outcomeOnly` as the
    /// headless application runs it (EngineConfig::outcomeOnly).
    void RestartEngine(const std::string& contentPath = {}, bool outcomeOnly = false);
    void Step(int frames = 1, float delta = 1.0f / 60.0f) { engine->RunFrames(frames, delta); }
    Platform::GameObject& Make(const std::string& name = "GameObject",
                               Platform::Transform* parent = nullptr) {
        return Platform::GameObject::Create(name, parent);
    }

    TempDir dataDir;
    std::unique_ptr<Platform::Engine> engine;
};

/// JSON text of arrays nested `depth` deep around a 0 ("[[0]]" for 2), far past what any reader
/// takes once `depth` is in the tens of thousands.
std::string NestedArrays(int depth);

/// The repository's content folder and the test content folder.
std::string RepoContent();
std::string TestContent();

} // namespace Testing
