#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "core/TaskQueue.h"
#include "game/Progression.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace NimbKit::LevelManagers {

/// The framework's level manager for a game type T (T derives from LevelManager<T>): it holds the
/// `progression` and the current `level` (a copy of the chosen asset) and forwards its frame,
/// physics-step and late-frame ticks to that level.
template <class T> class LevelManager : public Platform::Behaviour {
public:
    /// A task queue: when `autoUnload` and a level is loaded, unload it (waiting for its
    /// callback); then a fresh copy of `progression`'s level for `index` is made current and
    /// loaded (waiting for its callback); `callback` runs when the queue ends. A missing
    /// progression, or no level for `index`, logs one error, leaves the current level as it is
    /// (unloaded when asked) and still runs `callback`. A load asked while one runs replaces it:
    /// the earlier one's callback never runs.
    void LoadLevel(std::int32_t index, bool autoUnload, std::function<void()> callback = nullptr) {
        if (queue) queue->Destroy();
        queue = std::make_unique<TaskQueue>();
        Platform::Ref<LevelManager> self(this);
        if (autoUnload && level) {
            queue->AddTaskCondition([self](Tasks::TaskCondition& task) {
                LevelManager* manager = self.Get();
                if (!manager || !manager->level) return task.CheckCondition();
                Level* leaving = manager->level.get();
                auto done = task.Condition();
                leaving->Unload([self, leaving, done] {
                    if (LevelManager* m = self.Get(); m && m->level.get() == leaving) m->level.reset();
                    done();
                });
            });
        }
        queue->AddTaskCondition([self, index](Tasks::TaskCondition& task) {
            LevelManager* manager = self.Get();
            if (!manager) return task.CheckCondition();
            const Progression* order = manager->progression.Get();
            Level* chosen = order ? order->GetLevel(index) : nullptr;
            if (!chosen) {
                Platform::Log::Error("LevelManager {}: no level {} to load ({})",
                                     manager->GetGameObject().Name(), index,
                                     order ? "none in the progression" : "no progression");
                return task.CheckCondition();
            }
            manager->level = Platform::CloneObject(*chosen);
            if (!manager->level) {
                Platform::Log::Error("LevelManager {}: level {} ({}) cannot be copied",
                                     manager->GetGameObject().Name(), index, chosen->Name());
                return task.CheckCondition();
            }
            manager->level->Load(task.Condition());
        });
        queue->AddTask([callback = std::move(callback)] {
            if (callback) callback();
        });
        queue->Start();
    }

    /// The current level (a copy), or null.
    Level* CurrentLevel() const { return level.get(); }
    /// True while a LoadLevel queue has work left.
    bool IsLoading() const { return queue && queue->Started() && !queue->IsEnded(); }

    void Update() override {
        if (level) level->OnUpdate();
    }
    void FixedUpdate() override {
        if (level) level->OnFixedUpdate();
    }
    void LateUpdate() override {
        if (level) level->OnLateUpdate();
    }
    void OnDestroy() override {
        if (queue) queue->Destroy();
        Platform::Behaviour::OnDestroy();
    }

    template <class V> void Reflect(V& v) {
        Platform::Behaviour::Reflect(v);
        v("progression", progression);
    }

    Platform::Ref<Progression> progression;

protected:
    LevelManager() = default;

private:
    std::unique_ptr<Level> level;
    std::unique_ptr<TaskQueue> queue;
};

} // namespace NimbKit::LevelManagers
