// Level packs are downloaded archives; the reader must throw ZipError on anything, never crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/zip/zip.h"

namespace {

// One temporary file per process, unlinked at once so that nothing is left behind when the
// fuzzer stops; the reader opens it again through /proc.
int InputFd() {
    static const int fd = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "vantor-fuzz-zip-XXXXXX").string();
        int made = mkstemp(pattern.data());
        if (made < 0) std::abort();
        unlink(pattern.c_str());
        return made;
    }();
    return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int fd = InputFd();
    if (ftruncate(fd, 0) != 0) std::abort();
    for (size_t done = 0; done < size;) {
        ssize_t n = pwrite(fd, data + done, size - done, static_cast<off_t>(done));
        if (n <= 0) std::abort();
        done += static_cast<size_t>(n);
    }
    constexpr uint64_t kCap = 1 << 20;
    try {
        engine::zip::ZipReader reader("/proc/self/fd/" + std::to_string(fd));
        for (const auto& entry : reader.entries()) {
            uint64_t produced = 0;
            try {
                reader.Extract(
                    entry, [&produced](const char*, size_t n) { produced += n; }, kCap);
            } catch (const engine::zip::ZipError&) {
                // The other entries may still be fine.
            }
            if (produced > kCap) std::abort();
        }
    } catch (const engine::zip::ZipError&) {
    }
    return 0;
}
