#pragma once

#include <memory>
#include <string>

#include "platform/engine/Component.h"

namespace Brelk::PlimoSDK::Analytics {

/// A level's events through the SDK's fan-out (part of the SDK surface; the game itself uses
/// BrelkTools::PlimoManager::Analytics). Keys read "Level_0007".
class ILevel {
public:
    virtual ~ILevel() = default;
    virtual int LevelNumber() const = 0;
    virtual void ProgressionStart() = 0;
    /// LevelPassed with `score`, then PostTime().
    virtual void ProgressionComplete(int score = 0) = 0;
    /// LevelFailed with `score`, then PostTime().
    virtual void ProgressionFailed(int score = 0) = 0;
    /// "Time:" + key, the session play time since ProgressionStart.
    virtual void PostTime() = 0;
    virtual void Score(int value) = 0;
    virtual void Progression(int value) = 0;
    virtual void EarnMoney(int value, int valueInWallet) = 0;
    virtual void Reset() = 0;
    virtual void Skip() = 0;
    virtual void CustomEvent(const std::string& eventName) = 0;
    virtual void CustomEvent(const std::string& eventName, float eventValue) = 0;
};

class Level final : public ILevel {
public:
    explicit Level(int levelNumber);
    int LevelNumber() const override { return levelNumber; }
    const std::string& Key() const { return key; }
    void ProgressionStart() override;
    void ProgressionComplete(int score = 0) override;
    void ProgressionFailed(int score = 0) override;
    void PostTime() override;
    void Score(int value) override;
    void Progression(int value) override;
    void EarnMoney(int value, int valueInWallet) override;
    void Reset() override;
    void Skip() override;
    void CustomEvent(const std::string& eventName) override;
    void CustomEvent(const std::string& eventName, float eventValue) override;

private:
    int levelNumber;
    std::string key;
    float playtimeStart = 0;
};

/// The SDK's public analytics manager, a component on the "BrelkSDK" object. Initialize() starts
/// the fan-out when the cross-promotion service consents (it always does here).
class AnalyticsManager final : public Platform::Behaviour {
    GRAVIK_OBJECT(AnalyticsManager, Platform::Behaviour)

public:
    void Initialize();
    void LevelStarted(const std::string& level);
    void LevelPassed(const std::string& level, int score);
    void LevelFailed(const std::string& level, int score);
    void CustomEvent(const std::string& eventName);
    void CustomEvent(const std::string& eventName, float eventValue);
    /// A new level object for `levelNumber` (its own playtime start).
    std::unique_ptr<ILevel> GetLevel(int levelNumber);
    /// The same for a level key's number; a key that is not "Level_" + a number gives level 0
    /// with one warning.
    std::unique_ptr<ILevel> GetLevel(const std::string& levelKey);

    template <class V> void Reflect(V& v) { Base::Reflect(v); }
};

} // namespace Brelk::PlimoSDK::Analytics
