#pragma once

#include <string>
#include <string_view>

namespace Platform {

/// File access used by the engine and the game. Paths are plain filesystem
/// paths.
class Files {
public:
    /// Reads a whole file. False (error filled) when it cannot be read.
    [[nodiscard]] static bool ReadText(const std::string& path, std::string& out,
                                       std::string* error = nullptr);
    /// Writes `data` to a temporary file of its own beside `path`, flushes it to
    /// disk, renames it over `path` and flushes the folder, so a crash, a full
    /// disk or a second process writing the same file never leaves a torn file:
    /// either the old content or a whole new one is there. Creates missing
    /// parent folders. A symbolic link is followed (the link stays, its target
    /// gets the file); a FIFO or a device gets `data` written to it as a stream;
    /// a folder or anything else is refused. False, with one error line, on
    /// failure (no temporary file is left then).
    static bool WriteAtomic(const std::string& path, std::string_view data);
    /// Whether WriteAtomic(path, ...) can succeed, as far as can be told without
    /// writing `path`: its folder exists and takes a new file, or it is a FIFO or
    /// a device open for writing. False with `error` ("'<path>' is a folder", "no
    /// folder for '<path>'", "cannot write in '<folder>': <reason>") otherwise.
    [[nodiscard]] static bool CanWrite(const std::string& path, std::string& error);
    /// Whether a file name is one of WriteAtomic's temporary files.
    static bool IsTemporaryName(std::string_view name);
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

/// An exclusive advisory lock (flock) on a data folder's own descriptor, held while the
/// object lives and dropped by the system when the process ends, however it
/// ends. One process per data folder: a second one is refused, whatever files
/// are deleted in the folder meanwhile.
class DirectoryLock {
public:
    DirectoryLock() = default;
    ~DirectoryLock();
    DirectoryLock(DirectoryLock&& other) noexcept;
    DirectoryLock& operator=(DirectoryLock&& other) noexcept;
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

    /// Locks `dir`, checks that a file can be written and flushed there and
    /// removes temporary files a killed process left. False, with `error`
    /// saying why ("... is in use by another gravik process", "cannot write in
    /// ..."), when `dir` is not a folder, cannot be written or is locked.
    [[nodiscard]] bool Acquire(const std::string& dir, std::string& error);
    bool Held() const { return fd >= 0; }
    void Release();

private:
    int fd = -1;
};

} // namespace Platform
