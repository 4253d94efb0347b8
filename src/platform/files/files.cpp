/*
 * Reads whole files, replaces files in one step, lists folders and joins relative paths to a base.
 * Failures come back as an empty optional, false or an empty or partial list instead of exceptions
 * for file errors; refused paths and failed writes are also logged.
 */
#include "platform/files/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/core/log.h"

namespace engine {

namespace fs = std::filesystem;

std::optional<fs::path> JoinInside(const fs::path& base, std::string_view relative) {
    fs::path rel(relative);
    // Parts are compared whole: "a..b" passes, while "a/../b" is refused even though it would end
    // up inside. A null character would cut the path short when it is passed on as a C string.
    bool escapes = relative.find('\0') != std::string_view::npos || rel.has_root_path() ||
                   std::any_of(rel.begin(), rel.end(), [](const fs::path& part) { return part == ".."; });
    if (escapes) {
        LogError("Refused the path \"" + std::string(relative) + "\": it must stay inside " + base.string());
        return std::nullopt;
    }
    // Joining an empty path would append a separator to base, so base is returned as it is.
    return relative.empty() ? base : base / rel;
}

namespace {

template <class Bytes>
std::optional<Bytes> ReadWhole(const fs::path& file) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(file.c_str(), "rb"), &std::fclose);
    if (!f) return std::nullopt;
    Bytes bytes;
    char buffer[64 * 1024];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f.get())) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    // A folder opens fine on Linux and fails only on reading.
    if (std::ferror(f.get())) return std::nullopt;
    // An empty file gives an empty value, which callers can tell from the nullopt of a failed
    // read.
    return bytes;
}

// Writes a temporary file and renames it over the target, so a reader finds either the old
// contents or the complete new ones. On failure the target keeps what it had.
bool WriteAtomically(const fs::path& file, const void* data, std::size_t size) {
    auto fail = [&file](const std::string& why) {
        LogError("Could not write " + file.string() + ": " + why);
        return false;
    };
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (ec) return fail(ec.message());

    // Unique per process and call, so two writers of one file never share a temporary.
    static std::atomic<unsigned> counter{0};
    // The temporary lies in the target's own folder because rename can't cross file systems.
    fs::path temp = file;
    temp += ".tmp" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return fail(std::strerror(errno));

    const char* p = static_cast<const char*>(data);
    std::size_t left = size;
    // A write may take fewer bytes than asked, so the pointer moves on by n until nothing is left;
    // a call interrupted by a signal is repeated.
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // Flushed before the rename, or a power cut could leave the new name on empty data.
    bool written = left == 0 && ::fsync(fd) == 0;
    // Saved at once, since close and unlink may overwrite errno before the failure is logged.
    int error = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && ::rename(temp.c_str(), file.c_str()) == 0) return true;
    if (written) error = errno;
    ::unlink(temp.c_str());
    return fail(std::strerror(error));
}

}  // namespace

std::optional<std::string> ReadTextFile(const fs::path& file) { return ReadWhole<std::string>(file); }

std::optional<std::vector<std::uint8_t>> ReadBinaryFile(const fs::path& file) {
    return ReadWhole<std::vector<std::uint8_t>>(file);
}

bool WriteFile(const fs::path& file, std::string_view contents) {
    return WriteAtomically(file, contents.data(), contents.size());
}

bool WriteFile(const fs::path& file, std::span<const std::uint8_t> contents) {
    return WriteAtomically(file, contents.data(), contents.size());
}

// The error code overload doesn't throw; a path that can't be examined counts as absent.
bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

std::vector<std::string> ListFolder(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // A missing folder gives an empty list, and an error midway ends the loop with the names found
    // so far. Subfolders are listed too.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    // Directory order is unspecified, so sorting gives callers a stable one.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine
