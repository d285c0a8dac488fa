#pragma once

#include <string>
#include <string_view>

namespace Platform {

/// File access used by the engine and the game. Paths are plain filesystem
/// paths.
class Files {
public:
    /// Reads a whole file. False (error filled) when it cannot be read.
    static bool ReadText(const std::string& path, std::string& out, std::string* error = nullptr);
    /// Writes `data` to a temporary file beside `path`, flushes it to disk and
    /// renames it over `path`, so a crash or a full disk never leaves a torn
    /// file: either the old content or the new one is there. Creates missing
    /// parent folders. False, with one error line, on failure.
    static bool WriteAtomic(const std::string& path, std::string_view data);
    static bool Exists(const std::string& path);
    static bool Remove(const std::string& path);
    /// Creates the folder and its parents; true when it exists afterwards.
    static bool EnsureDirectory(const std::string& path);
    /// `a/b` with exactly one separator.
    static std::string Join(std::string_view a, std::string_view b);

    /// The default persistent data directory: $GRAVIK_DATA_DIR, else
    /// $XDG_DATA_HOME/gravik, else
    /// ~/.local/share/gravik.
    static std::string DefaultDataDirectory();

    /// Test hook: the next atomic writes fail after writing `bytes` bytes of the
    /// temporary file, as a crash or a full disk would. Negative switches it off.
    static void FailWritesAfterForTesting(long bytes);
};

} // namespace Platform
