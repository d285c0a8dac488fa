#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"

namespace BrelkTools::PlimoManager {

/// The game's analytics: names level and step events and sends them straight to the
/// game-analytics service as design and progression events. Its caches live as long as the
/// engine (a fresh engine is a fresh app) and are never cleared.
///
/// Level keys read "Level_" + the number with at least four digits after the sign (7 gives
/// Level_0007, -1 gives Level_-0001); steps "Part_" likewise; worlds "World_". Integer values of
/// value events are sent as floats. Main thread only.
class Analytics {
public:
    class StepEvent;

    /// One level number's events, cached for the session.
    class LevelEvent {
    public:
        LevelEvent(int levelNumber, const std::string& analyticsId);
        LevelEvent(const LevelEvent&) = delete;
        LevelEvent& operator=(const LevelEvent&) = delete;
        ~LevelEvent();

        const std::string& Index() const { return index; }
        const std::string& Id() const { return id; }
        bool HasId() const { return hasId; }
        const std::string& World() const { return world; }
        const std::string& IndexAndWorld() const { return indexAndWorld; }
        bool HasWorld() const { return hasWorld; }
        float SessionPlaytimeStart() const { return sessionPlaytimeStart; }

        /// Sends nothing; value events are keyed by index + ":" + world from now on.
        void SetWorld(int worldIndex);
        /// The cached step, created on first request. Sends nothing.
        StepEvent& GetStep(int stepIndex);

        void CustomEvent(const std::string& eventName);
        void CustomEvent(const std::string& eventName, float eventValue);
        /// Progression Start with the level key, then with the id key (when there is an id);
        /// then remembers the session play time.
        void ProgressionStart();
        /// Progression Complete (Fail) with the level key, then the id key; then ProgressionTime.
        void ProgressionComplete();
        void ProgressionFailed();
        /// "Time:" + level key, value = session play time since ProgressionStart (seconds).
        void ProgressionTime();
        void Reset();
        void Skip();
        void Money(int value, int valueInWallet);
        void Score(int value);
        void Progression(int value);
        /// "PlayerPerformance:" + key + ":" + name + ":" + the value as text (no numeric value).
        /// A non-finite float is sent as 0 with one warning line.
        void PlayerPerformance(const std::string& name, int value);
        void PlayerPerformance(const std::string& name, float value);
        void PlayerPerformance(const std::string& name, const std::string& value);
        void IncrementalUpgrade(const std::string& name, int level);
        void IncrementalOfflineReward(int value);

    private:
        friend class StepEvent;
        std::string index;
        std::string id;
        bool hasId = false;
        std::string world;
        std::string indexAndWorld;
        bool hasWorld = false;
        std::map<int, std::unique_ptr<StepEvent>> stepEvents;
        StepEvent* bStepEvent = nullptr;
        float sessionPlaytimeStart = 0;
    };

    /// One step of a level, cached in its level event.
    class StepEvent {
    public:
        StepEvent(LevelEvent& owner, int stepNumber);
        StepEvent(const StepEvent&) = delete;
        StepEvent& operator=(const StepEvent&) = delete;

        LevelEvent& GetLevelEvent() const { return *levelEvent; }
        const std::string& Index() const { return index; }
        float SessionPlaytimeStart() const { return sessionPlaytimeStart; }

        void CustomEvent(const std::string& eventName);
        void CustomEvent(const std::string& eventName, float eventValue);
        /// Progression Start with two names (level key, step key); remembers the play time.
        void ProgressionStart();
        void ProgressionComplete();
        void ProgressionFailed();
        void ProgressionTime();
        void Reset();
        void Skip();

    private:
        LevelEvent* levelEvent;
        std::string index;
        float sessionPlaytimeStart = 0;
    };

    /// The cached event of `index`, or a new one made with `id` (the first id for an index wins).
    static LevelEvent& GetLevel(int index, const std::string& id);
    /// Design event `eventName` (with a value).
    static void CustomEvent(const std::string& eventName);
    static void CustomEvent(const std::string& eventName, float eventValue);

    /// "Level_0007" style keys: `prefix` + the number with four digits after the sign.
    static std::string NumberKey(const std::string& prefix, int number);
    /// The session play time now (0 without the session clock).
    static float SessionPlaytime();
};

/// The per-engine cache of level events behind Analytics.
class AnalyticsCache final : public Platform::EngineSubsystem {
public:
    explicit AnalyticsCache(Platform::Engine&) {}
    std::map<int, std::unique_ptr<Analytics::LevelEvent>> levelEvents;
    Analytics::LevelEvent* bLevelEvent = nullptr;
};

} // namespace BrelkTools::PlimoManager
