#include "platform/engine/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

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

bool Files::WriteAtomic(const std::string& path, std::string_view data) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path target(path);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    std::string temp = path + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("Files: cannot write {}: {}", path, std::strerror(errno));
        return false;
    }
    std::size_t toWrite = data.size();
    bool injected = false;
    if (failAfterBytes >= 0 && static_cast<std::size_t>(failAfterBytes) < toWrite) {
        toWrite = static_cast<std::size_t>(failAfterBytes);
        injected = true;
    }
    std::size_t written = 0;
    while (written < toWrite) {
        ssize_t n = ::write(fd, data.data() + written, toWrite - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    bool ok = written == data.size() && !injected;
    int savedErrno = errno;
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        savedErrno = errno;
    }
    ::close(fd);
    if (!ok) {
        Log::Error("Files: cannot write {}: {}", path,
                   injected ? "write interrupted" : std::strerror(savedErrno));
        // The previous file stays as it was; the torn temporary is dropped.
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        Log::Error("Files: cannot replace {}: {}", path, std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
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
