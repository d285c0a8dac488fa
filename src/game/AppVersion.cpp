/*
 * Compares the stored version with the application's on waking and reports a change. Callbacks
 * must be added before Awake(), which empties the list.
 */
#include "game/AppVersion.h"

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Serialization.h"

namespace BrelkTools::Core::Helpers {

GRAVIK_REGISTER(AppVersion)

using Platform::Prefs;

void AppVersion::WhenUpdated(std::function<void(const std::string&, const std::string&)> callback) {
    if (callback) whenUpdated.Add(std::move(callback), this);
}

void AppVersion::Awake() {
    Base::Awake();
    // A missing entry reads as the default, so a first run counts as an update unless the
    // application's version equals it.
    previousVersion = Prefs::GetString(preferenceKey, defaultVersion);
    currentVersion = Platform::Application::Version();
    hasBeenUpdated = previousVersion != currentVersion;
    if (hasBeenUpdated) {
        Platform::Log::Debug("AppVersion: {} -> {}", previousVersion, currentVersion);
        whenUpdated.Invoke(previousVersion, currentVersion);
    }
    whenUpdated.Clear();
    Prefs::SetString(preferenceKey, currentVersion);
}

} // namespace BrelkTools::Core::Helpers
