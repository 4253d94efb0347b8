#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// Reads the level packs the game downloads: plain zip archives, stored or deflated, one disk,
// no zip64 and no encryption. Everything in the archive is outside data and is checked
// against the file's real size before it is used.
namespace engine::zip {

struct ZipError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Entry {
    std::string name;  // as stored in the archive (may contain '/', "..", etc. — caller validates)
    uint64_t compressedSize = 0;
    uint64_t size = 0;         // uncompressed size as the central directory states it
    bool isDirectory = false;  // name ends in '/'

    // From the central directory; Extract checks them again, so a hand-made Entry cannot
    // read outside the archive.
    uint16_t method = 0;  // 0 stored, 8 deflate
    uint32_t crc32 = 0;
    uint64_t localHeaderOffset = 0;
};

class ZipReader {
  public:
    // Opens and reads the central directory; throws ZipError with a clear message on a file that is not a
    // zip, is truncated, uses zip64, encryption, multi-disk, or a compression method other than stored (0) or
    // deflate (8).
    explicit ZipReader(const std::filesystem::path& archive);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    const std::vector<Entry>& entries() const;
    // Streams one entry's bytes to `sink` through a 4096-byte buffer (sink is called with chunks of at most
    // 4096 bytes). Throws ZipError when the data is corrupt, the CRC-32 does not match, or more than
    // maxBytes would be produced (a cap against zip bombs) or the produced size differs from entry.size.
    // The CRC is known only at the end, so the sink must hold what it gets until Extract returns and
    // drop it when Extract throws.
    void Extract(const Entry& entry, const std::function<void(const char* data, size_t n)>& sink,
                 uint64_t maxBytes) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Writes an archive (for tests and tools): each pair is (name, bytes); deflate=false stores them.
// A name ending in '/' is written as a folder and its bytes must be empty. Throws ZipError when the
// archive cannot be written or would need zip64.
void WriteZip(const std::filesystem::path& archive,
              const std::vector<std::pair<std::string, std::string>>& files, bool deflate = true);

}  // namespace engine::zip
