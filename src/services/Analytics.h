#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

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

    /// One level number's events, cached for the session. Kept small, since a session keeps one
    /// per level number it played: the keys are made from the numbers when an event is sent, and
    /// the id key is shared by every level with the same analytics id.
    class LevelEvent {
    public:
        /// `idKey` is the interned "LvlId_" key, or null when the level has no analytics id.
        LevelEvent(int levelNumber, const std::string* idKey) : id(idKey), number(levelNumber) {}
        LevelEvent(const LevelEvent&) = delete;
        LevelEvent& operator=(const LevelEvent&) = delete;

        int Number() const { return number; }
        /// "Level_0007".
        std::string Index() const { return NumberKey("Level_", number); }
        /// "LvlId_" + the analytics id, or empty without one.
        const std::string& Id() const;
        bool HasId() const { return id != nullptr; }
        /// "World_0002", or empty before SetWorld.
        std::string World() const;
        /// The key of the value events: Index(), then Index() + ":" + World() after SetWorld.
        std::string IndexAndWorld() const;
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
        const std::string* id; ///< owned by the cache's table of id keys
        std::int32_t number;
        std::int32_t world = 0;
        float sessionPlaytimeStart = 0;
        bool hasWorld = false;
    };

    /// One step of a level, cached with its level event.
    class StepEvent {
    public:
        StepEvent(LevelEvent& owner, int stepNumber) : levelEvent(&owner), number(stepNumber) {}
        StepEvent(const StepEvent&) = delete;
        StepEvent& operator=(const StepEvent&) = delete;

        LevelEvent& GetLevelEvent() const { return *levelEvent; }
        /// "Part_0002".
        std::string Index() const { return NumberKey("Part_", number); }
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
        std::int32_t number;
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

/// The per-engine cache of level events behind Analytics: one event per level number played,
/// never cleared. The events sit back to back in the order they were made (an event never moves,
/// so a reference to it holds for the cache's life) with an index sorted by level number beside
/// them: about 30 bytes a level number, so a session of tens of thousands of levels keeps well
/// under a megabyte. The id keys are kept once each however many levels share them.
class AnalyticsCache final : public Platform::EngineSubsystem {
public:
    explicit AnalyticsCache(Platform::Engine&) {}

    /// The event of `number`, made with the id key of `analyticsId` when there is none yet.
    Analytics::LevelEvent& Level(int number, const std::string& analyticsId);
    /// The step `number` of `level`, made on first request.
    Analytics::StepEvent& Step(Analytics::LevelEvent& level, int number);
    std::size_t LevelCount() const { return levelEvents.size(); }

    /// The event most recently returned by Level, the step most recently returned by Step.
    Analytics::LevelEvent* bLevelEvent = nullptr;
    Analytics::StepEvent* bStepEvent = nullptr;

private:
    std::deque<Analytics::LevelEvent> levelEvents;
    std::vector<std::uint32_t> byNumber; ///< positions in levelEvents, by ascending level number
    std::unordered_set<std::string> idKeys;
    std::map<std::pair<int, int>, Analytics::StepEvent> stepEvents; ///< by (level, step) number
};

} // namespace BrelkTools::PlimoManager
