#pragma once

#include <functional>
#include <string>

#include "core/SingletonAutoInitialize.h"
#include "platform/engine/Event.h"

namespace BrelkTools::Core::Helpers {

/// Notices a new version of the game. When it wakes (at start-up, before the first scene) it
/// compares the version stored under the preference "AppVersion" (default "0.0.0") with the
/// application's, runs the `whenUpdated` callbacks with (previous, current) when they differ, and
/// stores the current version.
class AppVersion final : public DesignPatterns::SingletonAutoInitialize<AppVersion> {
    GRAVIK_OBJECT(AppVersion, DesignPatterns::SingletonAutoInitialize<AppVersion>)

public:
    static constexpr const char* preferenceKey = "AppVersion";
    static constexpr const char* defaultVersion = "0.0.0";

    /// True when the stored version differed from the application's at start-up (the very first
    /// run included).
    static bool HasBeenUpdated() { return hasBeenUpdated; }
    static const std::string& PreviousVersion() { return previousVersion; }
    static const std::string& CurrentVersion() { return currentVersion; }

    /// Adds a callback run with (previous, current) when this component wakes on a changed
    /// version; callbacks are dropped once it has woken.
    void WhenUpdated(std::function<void(const std::string&, const std::string&)> callback);

    void Awake() override;

    template <class V> void Reflect(V& v) { Base::Reflect(v); }

private:
    static inline bool hasBeenUpdated = false;
    static inline std::string previousVersion;
    static inline std::string currentVersion;
    Platform::Event<const std::string&, const std::string&> whenUpdated;
};

} // namespace BrelkTools::Core::Helpers
