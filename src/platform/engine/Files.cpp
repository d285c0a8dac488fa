#include "platform/engine/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/engine/Log.h"

namespace Platform {

namespace {
// One limit for the whole process, staying in force until it is set negative. It bites only when
// smaller than the data: with 4, a 10-byte write stops after 4 bytes and fails, while a 3-byte
// write succeeds.
long failAfterBytes = -1;
}

bool Files::ReadText(const std::string& path, std::string& out, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

namespace {
// Flushes a folder's entries, so a rename in it survives a power cut. A file system that cannot
// flush folders (EINVAL) has nothing to flush.
bool SyncDirectory(const std::string& dir) {
    // An empty name stands for the current folder, which is where a target without a parent path
    // lives.
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    // close may change errno, and WriteAtomic prints it after this returns.
    int e = errno;
    ::close(fd);
    errno = e;
    return ok;
}

// Matched anywhere in a file name, so a lasting file in a data folder must not contain it:
// DirectoryLock::Acquire would delete it.
constexpr const char* tempMarker = ".tmp-";
} // namespace

namespace {

enum class PathKind { Missing, Regular, Stream, Folder, Other };

// What `path` names once symbolic links are followed (a link to nothing names a missing file), and
// the path of that last thing in `target`. `error` holds errno for Other.
PathKind Inspect(const std::string& path, std::string& target, int& error) {
    target = path;
    error = 0;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0) {
            error = errno;
            return error == ENOENT ? PathKind::Missing : PathKind::Other;
        }
        if (S_ISREG(st.st_mode)) return PathKind::Regular;
        if (S_ISDIR(st.st_mode)) return PathKind::Folder;
        if (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return PathKind::Stream;
        if (!S_ISLNK(st.st_mode)) return PathKind::Other;
        std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
        if (n < 0) {
            error = errno;
            return PathKind::Other;
        }
        link.resize(static_cast<std::size_t>(n));
        std::filesystem::path next(link);
        target = next.is_absolute() ? link : (std::filesystem::path(target).parent_path() / next).string();
    }
    error = ELOOP;
    return PathKind::Other;
}

// Writes all of `data` to `fd`, retrying short and interrupted writes; a test's injected fault
// stops it after `failAfterBytes`. Returns the bytes written; `injected` and `savedErrno` say why
// it stopped short.
std::size_t WriteAll(int fd, std::string_view data, bool& injected, int& savedErrno) {
    std::size_t toWrite = data.size();
    injected = false;
    savedErrno = 0;
    if (failAfterBytes >= 0 && static_cast<std::size_t>(failAfterBytes) < toWrite) {
        toWrite = static_cast<std::size_t>(failAfterBytes);
        injected = true;
    }
    std::size_t written = 0;
    while (written < toWrite) {
        ssize_t n = ::write(fd, data.data() + written, toWrite - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            savedErrno = errno;
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    return written;
}

// Writes `data` to a FIFO or a device as one stream: nothing can be renamed over those.
bool WriteStream(const std::string& path, const std::string& target, std::string_view data) {
    int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        Log::Error("Files: cannot write {}: {}", path, std::strerror(errno));
        return false;
    }
    bool injected = false;
    int savedErrno = 0;
    const std::size_t written = WriteAll(fd, data, injected, savedErrno);
    if (::close(fd) != 0 && savedErrno == 0) savedErrno = errno;
    if (written != data.size() || injected || savedErrno != 0) {
        Log::Error("Files: cannot write {}: {}", path,
                   injected ? "write interrupted" : std::strerror(savedErrno ? savedErrno : EIO));
        return false;
    }
    return true;
}

} // namespace

bool Files::CanWrite(const std::string& path, std::string& error) {
    error.clear();
    std::string target;
    int problem = 0;
    switch (Inspect(path, target, problem)) {
    case PathKind::Folder:
        error = "'" + path + "' is a folder";
        return false;
    case PathKind::Other:
        error =
            "'" + path + "' cannot be written" + (problem ? std::string(": ") + std::strerror(problem) : "");
        return false;
    case PathKind::Stream:
        if (::access(target.c_str(), W_OK) != 0) {
            error = "cannot write '" + path + "': " + std::strerror(errno);
            return false;
        }
        return true;
    case PathKind::Missing:
    case PathKind::Regular:
        break;
    }
    std::filesystem::path parent = std::filesystem::path(target).parent_path();
    std::string dir = parent.empty() ? std::string(".") : parent.string();
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        error = "no folder for '" + path + "'";
        return false;
    }
    // The write makes a file beside its target and renames it: try making one.
    std::string probe = Files::Join(dir, std::string(".probe") + tempMarker + "XXXXXX");
    int fd = ::mkostemp(probe.data(), O_CLOEXEC);
    if (fd < 0) {
        error = "cannot write in '" + dir + "': " + std::strerror(errno);
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

bool Files::WriteAtomic(const std::string& path, std::string_view data) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A symbolic link stays a link: its target gets the new file. A FIFO or a device gets the
    // bytes as a stream; only a regular file (or none) is replaced by a rename.
    std::string resolved;
    int problem = 0;
    switch (Inspect(path, resolved, problem)) {
    case PathKind::Folder:
        Log::Error("Files: cannot write {}: it is a folder", path);
        return false;
    case PathKind::Other:
        Log::Error("Files: cannot write {}: {}", path,
                   problem ? std::strerror(problem) : "not a regular file, FIFO or device");
        return false;
    case PathKind::Stream:
        return WriteStream(path, resolved, data);
    case PathKind::Missing:
    case PathKind::Regular:
        break;
    }
    fs::path target(resolved);
    std::string dir = target.has_parent_path() ? target.parent_path().string() : std::string();
    if (!dir.empty()) fs::create_directories(dir, ec);
    // A name of its own for every write, so two writers of the same file (two processes on one
    // data folder) never write into each other's temporary file.
    std::string temp = resolved + tempMarker + std::to_string(::getpid()) + "-XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        Log::Error("Files: cannot write {}: {}", path, std::strerror(errno));
        return false;
    }
    ::fchmod(fd, 0644);
    bool injected = false;
    int savedErrno = 0;
    const std::size_t written = WriteAll(fd, data, injected, savedErrno);
    bool ok = written == data.size() && !injected;
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        Log::Error("Files: cannot write {}: {}", path,
                   injected ? "write interrupted" : std::strerror(savedErrno ? savedErrno : EIO));
        // The previous file stays as it was; the torn temporary is dropped.
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), resolved.c_str()) != 0) {
        Log::Error("Files: cannot replace {}: {}", path, std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    if (!SyncDirectory(dir)) {
        Log::Error("Files: cannot flush the folder of {}: {}", path, std::strerror(errno));
        return false;
    }
#ifdef __EMSCRIPTEN__
    // In a browser the data folder lives in memory; the page copies it to its lasting storage.
    EM_ASM({
        if (Module["gravikPersist"]) Module["gravikPersist"]();
    });
#endif
    return true;
}

bool Files::IsTemporaryName(std::string_view name) {
    return name.find(tempMarker) != std::string_view::npos;
}

DirectoryLock::~DirectoryLock() {
    Release();
}

// The source gives up its descriptor, so that its destructor doesn't close it and drop the lock.
DirectoryLock::DirectoryLock(DirectoryLock&& other) noexcept : fd(other.fd) {
    other.fd = -1;
}

DirectoryLock& DirectoryLock::operator=(DirectoryLock&& other) noexcept {
    // Without this check, moving a lock onto itself would release it.
    if (this != &other) {
        Release();
        fd = other.fd;
        other.fd = -1;
    }
    return *this;
}

void DirectoryLock::Release() {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

bool DirectoryLock::Acquire(const std::string& dir, std::string& error) {
    Release();
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        error = "'" + dir + "' is not a folder";
        return false;
    }
    // The lock is taken on the folder itself: a lock file could be deleted by hand while the game
    // runs, and a second process would then lock a new file of the same name.
    int lockFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lockFd < 0) {
        error = "cannot open '" + dir + "': " + std::strerror(errno);
        return false;
    }
    if (::flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
        int e = errno;
        ::close(lockFd);
        error = e == EWOULDBLOCK ? "'" + dir + "' is in use by another gravik process"
                                 : "cannot lock '" + dir + "': " + std::strerror(e);
        return false;
    }
    // A write that cannot reach the disk (read-only or full) is found now, not at the first save.
    std::string probe = Files::Join(dir, std::string(".probe") + tempMarker + "XXXXXX");
    int probeFd = ::mkostemp(probe.data(), O_CLOEXEC);
    bool writable = probeFd >= 0 && ::write(probeFd, "x", 1) == 1 && ::fsync(probeFd) == 0;
    int e = errno;
    if (probeFd >= 0) {
        if (::close(probeFd) != 0) writable = false;
        ::unlink(probe.c_str());
    }
    if (!writable) {
        ::close(lockFd);
        error = "cannot write in '" + dir + "': " + std::strerror(e ? e : EIO);
        return false;
    }
    // Nobody else writes here while the lock is held: temporary files left by a killed process
    // are leftovers.
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.is_regular_file(ec) && Files::IsTemporaryName(entry.path().filename().string()))
            fs::remove(entry.path(), ec);
    }
    fd = lockFd;
    return true;
}

bool Files::Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

bool Files::Remove(const std::string& path) {
    std::error_code ec;
    // Also false when there was nothing to remove.
    return std::filesystem::remove(path, ec);
}

bool Files::EnsureDirectory(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // Asks again because create_directories returns false for a folder that already exists.
    return std::filesystem::is_directory(path, ec);
}

// An empty side adds no separator: "data" and "" give "data". Otherwise one slash is trimmed from
// each side of the joint, so "data/" and "/a.txt" give "data/a.txt", and "/" and "etc" give
// "/etc".
std::string Files::Join(std::string_view a, std::string_view b) {
    if (a.empty()) return std::string(b);
    if (b.empty()) return std::string(a);
    std::string out(a);
    if (out.back() == '/') out.pop_back();
    if (b.front() == '/') b.remove_prefix(1);
    return out + "/" + std::string(b);
}

std::string Files::DefaultDataDirectory() {
    // A variable that is set but empty counts as unset, here and below. With none usable, the
    // result is a folder relative to the working directory.
    if (const char* dir = std::getenv("GRAVIK_DATA_DIR"); dir && *dir) return dir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return Join(xdg, "gravik");
    if (const char* home = std::getenv("HOME"); home && *home)
        return Join(Join(home, ".local/share"), "gravik");
    return "gravik-data";
}

void Files::FailWritesAfterForTesting(long bytes) {
    failAfterBytes = bytes;
}

} // namespace Platform
