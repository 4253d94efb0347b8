// Level packs are downloaded archives; the reader must throw ZipError on anything, never crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/zip/zip.h"

namespace {

// One file per fuzzing process, rewritten for every input and removed at exit.
const std::filesystem::path& InputFile() {
    static const std::filesystem::path path = [] {
        auto p =
            std::filesystem::temp_directory_path() / ("vantor-fuzz-zip-" + std::to_string(getpid()) + ".zip");
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove(InputFile(), ec);
        });
        return p;
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(InputFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        engine::zip::ZipReader reader(InputFile());
        for (const auto& entry : reader.entries()) {
            uint64_t produced = 0;
            try {
                reader.Extract(
                    entry, [&produced](const char*, size_t n) { produced += n; }, 1 << 20);
            } catch (const engine::zip::ZipError&) {
                // The other entries may still be fine.
            }
            if (produced > (1 << 20)) std::abort();
        }
    } catch (const engine::zip::ZipError&) {
    }
    return 0;
}
