#pragma once

#include <string>

#include "platform/engine/Event.h"

namespace Platform {

/// The running application.
class Application {
public:
    /// The game's version (the project version), e.g. "0.1.0".
    static const std::string& Version();
    /// Asks the main loop to stop after the current frame; OnApplicationQuit runs
    /// on every component before shutdown.
    static void Quit();
    static bool IsQuitting();
    static bool IsFocused();
    static bool IsPlaying();
    /// Persistent data directory (created on demand).
    static const std::string& PersistentDataPath();
    /// Content root (scenes, prefabs, data assets).
    static const std::string& ContentPath();
    /// True in development builds (debug or when --dev is given).
    static bool IsDevelopmentBuild();
};

} // namespace Platform
