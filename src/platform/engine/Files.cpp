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
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    int e = errno;
    ::close(fd);
    errno = e;
    return ok;
}

constexpr const char* tempMarker = ".tmp-";
} // namespace

bool Files::WriteAtomic(const std::string& path, std::string_view data) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path target(path);
    std::string dir = target.has_parent_path() ? target.parent_path().string() : std::string();
    if (!dir.empty()) fs::create_directories(dir, ec);
    // A name of its own for every write, so two writers of the same file (two processes on one
    // data folder) never write into each other's temporary file.
    std::string temp = path + tempMarker + std::to_string(::getpid()) + "-XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        Log::Error("Files: cannot write {}: {}", path, std::strerror(errno));
        return false;
    }
    ::fchmod(fd, 0644);
    std::size_t toWrite = data.size();
    bool injected = false;
    if (failAfterBytes >= 0 && static_cast<std::size_t>(failAfterBytes) < toWrite) {
        toWrite = static_cast<std::size_t>(failAfterBytes);
        injected = true;
    }
    std::size_t written = 0;
    int savedErrno = 0;
    while (written < toWrite) {
        ssize_t n = ::write(fd, data.data() + written, toWrite - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            savedErrno = errno;
            break;
        }
        written += static_cast<std::size_t>(n);
    }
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
    if (::rename(temp.c_str(), path.c_str()) != 0) {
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

DirectoryLock::DirectoryLock(DirectoryLock&& other) noexcept : fd(other.fd) {
    other.fd = -1;
}

DirectoryLock& DirectoryLock::operator=(DirectoryLock&& other) noexcept {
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
    return std::filesystem::remove(path, ec);
}

bool Files::EnsureDirectory(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return std::filesystem::is_directory(path, ec);
}

std::string Files::Join(std::string_view a, std::string_view b) {
    if (a.empty()) return std::string(b);
    if (b.empty()) return std::string(a);
    std::string out(a);
    if (out.back() == '/') out.pop_back();
    if (b.front() == '/') b.remove_prefix(1);
    return out + "/" + std::string(b);
}

std::string Files::DefaultDataDirectory() {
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
