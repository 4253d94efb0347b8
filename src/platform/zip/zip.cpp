/*
 * Reads and writes zip archives in a small subset of the format. Opening a reader finds the end
 * record and parses the central directory into entries; Extract later goes back to the file for
 * one entry's local header and data, streaming them through size checks and a running CRC to the
 * caller's sink. These steps share one stream, the file size and the central offset, so
 * ReadCentralDirectory must set the last two before entries are parsed or extracted. WriteZip goes
 * the other way: it builds the whole archive in memory and writes it in one call.
 */
#include "platform/zip/zip.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <mutex>
#include <optional>

#include "platform/files/files.h"

namespace engine::zip {

namespace {

// Signatures as little-endian numbers: 0x04034b50 lies in the file as the bytes 50 4b 03 04.
constexpr uint32_t kLocalSignature = 0x04034b50;
constexpr uint32_t kCentralSignature = 0x02014b50;
constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kZip64LocatorSignature = 0x07064b50;
// Bytes in the fixed part of each record, before any name, extra field or comment.
constexpr uint64_t kLocalSize = 30;
constexpr uint64_t kCentralSize = 46;
constexpr uint64_t kEndSize = 22;
constexpr uint64_t kZip64LocatorSize = 20;
constexpr uint64_t kMaxComment = 65535;
constexpr uint16_t kZip64ExtraId = 0x0001;
constexpr uint16_t kFlagEncrypted = 0x0001;
constexpr uint16_t kFlagStrongEncryption = 0x0040;
constexpr uint16_t kFlagUtf8Names = 0x0800;
constexpr uint16_t kMethodStored = 0;
constexpr uint16_t kMethodDeflate = 8;
// Both buffers in Extract have this size, so raising it would break the chunk limit the header
// promises to sinks.
constexpr size_t kChunk = 4096;

// Builds the value byte by byte, so the host's byte order and the pointer's alignment do not
// matter: bytes 34 12 give 0x1234. The caller must already know that the bytes are there.
uint16_t Get16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t Get32(const unsigned char* p) {
    // The high half is widened before the shift; as a uint16_t it would become a signed int and
    // could be shifted into the sign bit.
    return static_cast<uint32_t>(Get16(p)) | (static_cast<uint32_t>(Get16(p + 2)) << 16);
}

void Put16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& out, uint32_t v) {
    Put16(out, static_cast<uint16_t>(v & 0xffff));
    Put16(out, static_cast<uint16_t>(v >> 16));
}

// offset + length <= limit, without the sum overflowing on values from the archive.
bool Fits(uint64_t offset, uint64_t length, uint64_t limit) {
    // With limit 100 and offset 90, length 10 passes and 11 fails. The first test keeps limit -
    // offset from wrapping.
    return offset <= limit && length <= limit - offset;
}

std::string Quoted(const std::string& name) {
    return "\"" + name + "\"";
}

}  // namespace

struct ZipReader::Impl {
    std::string label;  // the archive's path, for messages
    std::ifstream in;
    uint64_t fileSize = 0;
    uint64_t centralOffset = 0;  // everything an entry owns lies before this
    std::vector<Entry> entries;
    std::mutex mutex;  // Extract is const but moves the stream's position

    [[noreturn]] void Fail(const std::string& why) const { throw ZipError(label + ": " + why); }

    // Fills all of `length` or throws, so callers never see a partial buffer. fileSize must be set
    // first.
    void ReadAt(uint64_t offset, uint64_t length, void* into) {
        if (!Fits(offset, length, fileSize)) Fail("truncated (a record runs past the end of the file)");
        // A failed read leaves the fail bit set, and seekg would then do nothing. Clearing it lets
        // a good entry be read after a bad one.
        in.clear();
        in.seekg(static_cast<std::streamoff>(offset));
        in.read(static_cast<char*>(into), static_cast<std::streamsize>(length));
        if (!in || static_cast<uint64_t>(in.gcount()) != length) Fail("truncated (could not read the file)");
    }

    void ReadCentralDirectory();
    void ParseCentralEntry(const std::vector<unsigned char>& central, uint64_t& pos);
};

void ZipReader::Impl::ReadCentralDirectory() {
    in.seekg(0, std::ios::end);
    std::streamoff end = in.tellg();
    if (!in || end < 0) Fail("could not read the file");
    fileSize = static_cast<uint64_t>(end);
    // Also keeps tailSize - kEndSize from wrapping in the search below.
    if (fileSize < kEndSize) Fail("not a zip archive (too short)");

    // The end record is the last 22 bytes plus a comment of up to 64 KiB, so it is searched
    // backwards; its comment length must reach exactly to the end of the file.
    uint64_t tailSize = std::min(fileSize, kEndSize + kMaxComment);
    // A 100-byte file is taken whole, from 0; a 100000-byte file gives a tail of 65557 bytes
    // starting at 34443.
    uint64_t tailStart = fileSize - tailSize;
    std::vector<unsigned char> tail(tailSize);
    ReadAt(tailStart, tailSize, tail.data());
    std::optional<uint64_t> found;
    // The decrement inside the condition lets an unsigned index reach 0 without wrapping: a
    // 22-byte tail starts with i at 1 and tests position 0 only. The highest position still leaves
    // room for a full record.
    for (uint64_t i = tailSize - kEndSize + 1; i-- > 0;) {
        const unsigned char* p = tail.data() + i;
        // The signature bytes can also turn up by chance inside a comment, so the length must
        // agree too: a record with a 5-byte comment has to start 27 bytes before the end.
        if (Get32(p) == kEndSignature && i + kEndSize + Get16(p + 20) == tailSize) {
            found = i;
            break;
        }
    }
    if (!found) Fail("not a zip archive, or truncated (no end of central directory record)");
    const unsigned char* end_record = tail.data() + *found;
    uint64_t endOffset = tailStart + *found;

    uint16_t disk = Get16(end_record + 4);
    uint16_t centralDisk = Get16(end_record + 6);
    uint16_t entriesOnDisk = Get16(end_record + 8);
    uint16_t totalEntries = Get16(end_record + 10);
    uint32_t centralSize = Get32(end_record + 12);
    uint32_t offset = Get32(end_record + 16);

    bool zip64Locator = false;
    // The zip64 locator sits directly before the end record. With fewer than 20 bytes in front
    // there can be none, and the subtraction would wrap.
    if (endOffset >= kZip64LocatorSize) {
        unsigned char sig[4];
        ReadAt(endOffset - kZip64LocatorSize, sizeof sig, sig);
        zip64Locator = Get32(sig) == kZip64LocatorSignature;
    }
    // An all-ones field means that the real value is kept in a zip64 record, so it must not be
    // used as a count, size or offset.
    if (zip64Locator || totalEntries == 0xffff || entriesOnDisk == 0xffff || centralSize == 0xffffffff ||
        offset == 0xffffffff)
        Fail("uses zip64, which is not supported");
    if (disk != 0 || centralDisk != 0 || entriesOnDisk != totalEntries)
        Fail("spans several disks, which is not supported");
    // Measured against endOffset, not the file size, because the directory has to finish before
    // the end record starts.
    if (!Fits(offset, centralSize, endOffset))
        Fail("truncated or corrupt (the central directory lies outside the file)");
    // Three entries need at least 138 bytes. A count that the directory cannot hold is refused
    // before reserve and the loop use it.
    if (static_cast<uint64_t>(totalEntries) * kCentralSize > centralSize)
        Fail("corrupt (the central directory is too small for " + std::to_string(totalEntries) + " entries)");

    // Set before the loop, since ParseCentralEntry checks each entry's data against it.
    centralOffset = offset;
    // Bounded by the file size checked above, so a lying header cannot ask for a huge buffer.
    std::vector<unsigned char> central(centralSize);
    // A size of 0 has already forced the entry count to 0, so an empty archive is accepted and
    // simply has no entries.
    if (centralSize > 0) ReadAt(offset, centralSize, central.data());
    entries.reserve(totalEntries);
    uint64_t pos = 0;
    for (uint16_t i = 0; i < totalEntries; ++i) ParseCentralEntry(central, pos);
}

// Appends the entry at `pos` and moves `pos` to the next one. The fixed 46 bytes are checked first
// so that the lengths in them can be read, then the variable part is checked with those lengths.
// An entry is added only after passing every test; a failure throws out of the constructor, so one
// unsupported entry rejects the whole archive.
void ZipReader::Impl::ParseCentralEntry(const std::vector<unsigned char>& central, uint64_t& pos) {
    if (!Fits(pos, kCentralSize, central.size())) Fail("corrupt (central directory entry runs past its end)");
    const unsigned char* p = central.data() + pos;
    if (Get32(p) != kCentralSignature) Fail("corrupt (bad central directory entry signature)");
    uint16_t flags = Get16(p + 8);
    uint16_t method = Get16(p + 10);
    uint32_t crc = Get32(p + 16);
    uint32_t compressedSize = Get32(p + 20);
    uint32_t size = Get32(p + 24);
    uint16_t nameLength = Get16(p + 28);
    uint16_t extraLength = Get16(p + 30);
    uint16_t commentLength = Get16(p + 32);
    uint16_t startDisk = Get16(p + 34);
    uint32_t localOffset = Get32(p + 42);
    uint64_t variable = uint64_t{nameLength} + extraLength + commentLength;
    if (!Fits(pos + kCentralSize, variable, central.size()))
        Fail("corrupt (central directory entry runs past its end)");

    Entry entry;
    entry.name.assign(reinterpret_cast<const char*>(p + kCentralSize), nameLength);
    const std::string what = "entry " + Quoted(entry.name);

    const unsigned char* extra = p + kCentralSize + nameLength;
    bool zip64Extra = false;
    // The extra field is a chain of blocks: 2-byte id, 2-byte length, data. With extraLength 13
    // and 5 data bytes in the first block, `at` goes from 0 to 9 and the second header just fits.
    // Each step is at least 4, so a zero length cannot stall the loop, and an overstated one ends
    // it.
    for (uint32_t at = 0; at + 4 <= extraLength;) {
        uint16_t id = Get16(extra + at);
        uint16_t length = Get16(extra + at + 2);
        if (id == kZip64ExtraId) zip64Extra = true;
        at += 4u + length;
    }
    if (zip64Extra || compressedSize == 0xffffffff || size == 0xffffffff || localOffset == 0xffffffff ||
        startDisk == 0xffff)
        Fail(what + " uses zip64, which is not supported");
    if (flags & (kFlagEncrypted | kFlagStrongEncryption))
        Fail(what + " is encrypted, which is not supported");
    if (startDisk != 0) Fail(what + " is on another disk; multi-disk archives are not supported");
    if (method != kMethodStored && method != kMethodDeflate)
        Fail(what + " uses compression method " + std::to_string(method) +
             "; only stored (0) and deflate (8) are supported");
    if (method == kMethodStored && compressedSize != size)
        Fail("corrupt (" + what + " is stored but its two sizes differ)");
    // Counts only the bare local header and the data, as the local name and extra lengths are not
    // known yet. Extract repeats the check with them.
    if (!Fits(localOffset, kLocalSize + uint64_t{compressedSize}, centralOffset))
        Fail("truncated or corrupt (" + what + " lies outside the archive)");

    entry.compressedSize = compressedSize;
    entry.size = size;
    // The empty test must come first, because back() needs at least one character.
    entry.isDirectory = !entry.name.empty() && entry.name.back() == '/';
    entry.method = method;
    entry.crc32 = crc;
    entry.localHeaderOffset = localOffset;
    entries.push_back(std::move(entry));
    // A 10-byte name with no extra field or comment moves `pos` by 56.
    pos += kCentralSize + variable;
}

ZipReader::ZipReader(const std::filesystem::path& archive) : impl_(std::make_unique<Impl>()) {
    // Set before opening, so that a failure to open can already name the archive.
    impl_->label = archive.string();
    impl_->in.open(archive, std::ios::binary);
    if (!impl_->in) impl_->Fail("could not open the file");
    impl_->ReadCentralDirectory();
}

// Defined here because unique_ptr needs the complete Impl to delete it.
ZipReader::~ZipReader() = default;

const std::vector<Entry>& ZipReader::entries() const {
    return impl_->entries;
}

// Checks the entry's claims, finds its data through the local header, streams it through emit,
// then compares the final count and CRC. The lock is held throughout, sink calls included, so
// other threads wait and a sink must not call Extract on the same reader.
void ZipReader::Extract(const Entry& entry, const std::function<void(const char* data, size_t n)>& sink,
                        uint64_t maxBytes) const {
    // A const unique_ptr still gives a mutable Impl, which is how a const method can move the
    // stream.
    Impl& z = *impl_;
    std::lock_guard lock(z.mutex);
    const std::string what = "entry " + Quoted(entry.name);
    // Refuses on the stated size before the sink gets a byte. It also ensures entry.size <=
    // maxBytes, which the subtractions in emit rely on.
    if (entry.size > maxBytes)
        z.Fail(what + " is " + std::to_string(entry.size) + " bytes, more than the limit of " +
               std::to_string(maxBytes));
    if (entry.method != kMethodStored && entry.method != kMethodDeflate)
        z.Fail(what + " uses compression method " + std::to_string(entry.method) +
               ", which is not supported");
    if (entry.method == kMethodStored && entry.compressedSize != entry.size)
        z.Fail("corrupt (" + what + " is stored but its two sizes differ)");

    // The local header repeats the name and may carry a different extra field, so its own
    // lengths say where the data starts.
    if (!Fits(entry.localHeaderOffset, kLocalSize, z.centralOffset))
        z.Fail("corrupt (" + what + " lies outside the archive)");
    unsigned char local[kLocalSize];
    z.ReadAt(entry.localHeaderOffset, kLocalSize, local);
    if (Get32(local) != kLocalSignature) z.Fail("corrupt (" + what + " has a bad local header signature)");
    if (Get16(local + 6) & (kFlagEncrypted | kFlagStrongEncryption))
        z.Fail(what + " is encrypted, which is not supported");
    // A header at 1000 with a 9-byte name and 4 extra bytes puts the data at 1043.
    uint64_t dataStart = entry.localHeaderOffset + kLocalSize + Get16(local + 26) + Get16(local + 28);
    if (!Fits(dataStart, entry.compressedSize, z.centralOffset))
        z.Fail("truncated or corrupt (" + what + "'s data runs past the end of the archive)");

    uint64_t produced = 0;
    uLong crc = crc32(0L, Z_NULL, 0);
    // Both methods send their output through here, so the same limits hold for each. The checks
    // come before the sink call, so no byte beyond entry.size is handed over. Comparing with what
    // is left cannot wrap, because produced never passes entry.size.
    auto emit = [&](const char* data, size_t n) {
        if (n == 0) return;
        if (n > entry.size - produced)
            z.Fail("corrupt (" + what + " produces more than its stated " + std::to_string(entry.size) +
                   " bytes)");
        if (n > maxBytes - produced)
            z.Fail(what + " produces more than the limit of " + std::to_string(maxBytes) + " bytes");
        crc = crc32(crc, reinterpret_cast<const Bytef*>(data), static_cast<uInt>(n));
        produced += n;
        sink(data, n);
    };

    std::array<char, kChunk> input;
    uint64_t offset = dataStart;
    uint64_t remaining = entry.compressedSize;
    // Reads the next piece and advances: 10000 compressed bytes arrive as 4096, 4096 and 1808.
    auto readChunk = [&]() {
        size_t n = static_cast<size_t>(std::min<uint64_t>(remaining, input.size()));
        z.ReadAt(offset, n, input.data());
        offset += n;
        remaining -= n;
        return n;
    };

    if (entry.method == kMethodStored) {
        while (remaining > 0) {
            size_t n = readChunk();
            emit(input.data(), n);
        }
    } else {
        // Zeroed so that zlib finds null allocator pointers and uses its own defaults.
        z_stream stream{};
        // Negative window bits select raw deflate, without the zlib header and checksum; zip keeps
        // its own CRC instead.
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) z.Fail("could not start inflating " + what);
        // Frees the inflate state on every way out, including a throw from Fail or the sink.
        std::unique_ptr<z_stream, int (*)(z_streamp)> guard(&stream, &inflateEnd);
        std::array<char, kChunk> output;
        for (bool ended = false; !ended;) {
            // Input is refilled only when used up, since one input chunk can expand into many
            // output buffers.
            if (stream.avail_in == 0 && remaining > 0) {
                size_t n = readChunk();
                stream.next_in = reinterpret_cast<Bytef*>(input.data());
                stream.avail_in = static_cast<uInt>(n);
            }
            stream.next_out = reinterpret_cast<Bytef*>(output.data());
            stream.avail_out = static_cast<uInt>(output.size());
            int rc = inflate(&stream, Z_NO_FLUSH);
            if (rc == Z_STREAM_END) {
                ended = true;
            } else if (rc == Z_BUF_ERROR) {
                // No progress with room to write: the input ran out before the stream ended.
                if (stream.avail_in == 0 && remaining == 0)
                    z.Fail("corrupt (" + what + "'s compressed data ends early)");
            } else if (rc != Z_OK) {
                z.Fail("corrupt (" + what +
                       "'s compressed data: " + (stream.msg ? stream.msg : "inflate failed") + ")");
            }
            // Runs on the last round too, as Z_STREAM_END can arrive together with the final
            // bytes.
            emit(output.data(), output.size() - stream.avail_out);
        }
        // Deflate data marks its own end, so input left over means that the stated compressed size
        // is wrong.
        if (stream.avail_in != 0 || remaining != 0)
            z.Fail("corrupt (" + what + "'s compressed data goes on after its end)");
    }

    // Too many bytes were already refused in emit, so this catches output that is too short.
    if (produced != entry.size)
        z.Fail("corrupt (" + what + " produced " + std::to_string(produced) + " bytes, the archive states " +
               std::to_string(entry.size) + ")");
    if (crc != entry.crc32) z.Fail("corrupt (" + what + " fails its CRC-32 check)");
}

namespace {

// Makes the raw deflate stream that Extract expects. The outer loop feeds input and the inner one
// drains output until deflate leaves room in the buffer; a full buffer may mean that more is
// waiting.
std::string Deflate(const std::string& bytes) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw ZipError("Could not start deflating");
    std::unique_ptr<z_stream, int (*)(z_streamp)> guard(&stream, &deflateEnd);
    std::string out;
    std::array<char, 16 * 1024> buffer;
    size_t pos = 0;
    int flush = Z_NO_FLUSH;
    do {
        // avail_in is 32 bits wide, so very large inputs go in pieces.
        size_t n = std::min<size_t>(bytes.size() - pos, size_t{1} << 30);
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + pos));
        stream.avail_in = static_cast<uInt>(n);
        pos += n;
        // Z_FINISH goes with the last piece. Empty input reaches it on the first pass, which still
        // writes a valid empty stream, hence the do-while.
        flush = pos == bytes.size() ? Z_FINISH : Z_NO_FLUSH;
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
            stream.avail_out = static_cast<uInt>(buffer.size());
            // Z_BUF_ERROR is harmless here: it comes when the previous call filled the buffer
            // exactly and nothing was left to write.
            if (deflate(&stream, flush) == Z_STREAM_ERROR) throw ZipError("Deflating failed");
            out.append(buffer.data(), buffer.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    } while (flush != Z_FINISH);
    return out;
}

// Fixed 1980-01-01 00:00 so that the same files always give the same archive.
constexpr uint16_t kDosTime = 0;
// Month in bits 5 to 8, day in bits 0 to 4, years since 1980 above them. Month and day count from
// 1, so zero would not be a date.
constexpr uint16_t kDosDate = (1 << 5) | 1;
constexpr uint16_t kVersion = 20;                  // 2.0: deflate and folders
constexpr uint16_t kMadeBy = (3 << 8) | kVersion;  // Unix, so the attributes below mean mode bits

}  // namespace

// Appends each file's local header and data to `out` and its directory record to `central`, then
// joins the two and adds the end record. The limits are checked before WriteFile, so a refused
// input leaves the disk untouched.
void WriteZip(const std::filesystem::path& archive,
              const std::vector<std::pair<std::string, std::string>>& files, bool deflate) {
    const std::string label = archive.string() + ": ";
    // A count of 0xffff is the zip64 marker, which the reader refuses, so 65534 files is the most.
    if (files.size() > 0xfffe) throw ZipError(label + "too many files for an archive without zip64");
    std::string out;
    std::string central;
    for (const auto& [name, bytes] : files) {
        const std::string what = "file " + Quoted(name);
        // The length goes into a 16-bit field, and back() below needs a name that is not empty.
        if (name.empty() || name.size() > 0xffff)
            throw ZipError(label + what + " has an unusable name length");
        bool folder = name.back() == '/';
        if (folder && !bytes.empty()) throw ZipError(label + "folder " + Quoted(name) + " cannot hold bytes");
        // Folders are stored because deflating nothing still yields a few bytes.
        uint16_t method = deflate && !folder ? kMethodDeflate : kMethodStored;
        std::string data = method == kMethodDeflate ? Deflate(bytes) : bytes;
        // Taken over the original bytes, as Extract checks it after inflating. crc32_z accepts a
        // size_t length, where crc32 takes only 32 bits.
        uint32_t crc = static_cast<uint32_t>(
            crc32_z(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
        // 0xffffffff itself is refused because it is the zip64 marker. The 32-bit casts below
        // depend on this check.
        if (bytes.size() >= 0xffffffff || data.size() >= 0xffffffff || out.size() >= 0xffffffff)
            throw ZipError(label + what + " would need zip64");
        // Taken before the header is appended, so it points at the signature.
        uint32_t offset = static_cast<uint32_t>(out.size());

        // The order and widths must match the offsets Extract reads: flags at 6, name length at
        // 26, extra length at 28.
        Put32(out, kLocalSignature);
        Put16(out, kVersion);
        Put16(out, kFlagUtf8Names);
        Put16(out, method);
        Put16(out, kDosTime);
        Put16(out, kDosDate);
        Put32(out, crc);
        Put32(out, static_cast<uint32_t>(data.size()));
        Put32(out, static_cast<uint32_t>(bytes.size()));
        Put16(out, static_cast<uint16_t>(name.size()));
        Put16(out, 0);
        out += name;
        out += data;

        // Repeats the local fields in the layout ParseCentralEntry reads, ending with the local
        // offset at 42 and the name at 46.
        Put32(central, kCentralSignature);
        Put16(central, kMadeBy);
        Put16(central, kVersion);
        Put16(central, kFlagUtf8Names);
        Put16(central, method);
        Put16(central, kDosTime);
        Put16(central, kDosDate);
        Put32(central, crc);
        Put32(central, static_cast<uint32_t>(data.size()));
        Put32(central, static_cast<uint32_t>(bytes.size()));
        Put16(central, static_cast<uint16_t>(name.size()));
        Put16(central, 0);  // extra
        Put16(central, 0);  // comment
        Put16(central, 0);  // disk
        Put16(central, 0);  // internal attributes
        // The upper 16 bits hold the Unix mode, a folder with 0755 or a regular file with 0644;
        // 0x10 is the DOS folder flag.
        Put32(central, folder ? (040755u << 16) | 0x10 : 0100644u << 16);
        Put32(central, offset);
        central += name;
    }
    // The loop tests `out` only before each file is added, so the total after the last one is
    // checked here.
    if (out.size() >= 0xffffffff || central.size() >= 0xffffffff) throw ZipError(label + "would need zip64");
    uint32_t centralOffset = static_cast<uint32_t>(out.size());
    out += central;
    Put32(out, kEndSignature);
    Put16(out, 0);
    Put16(out, 0);
    // Written twice, for this disk and for the whole archive; the reader refuses counts that
    // differ.
    Put16(out, static_cast<uint16_t>(files.size()));
    Put16(out, static_cast<uint16_t>(files.size()));
    Put32(out, static_cast<uint32_t>(central.size()));
    Put32(out, centralOffset);
    Put16(out, 0);  // comment
    if (!WriteFile(archive, out)) throw ZipError(label + "could not write the archive");
}

}  // namespace engine::zip
