#include "platform/audio/sound_length.h"

#include <cstring>

namespace engine {

namespace {

uint64_t Little(std::span<const uint8_t> bytes, size_t at, int size) {
    uint64_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<size_t>(i)];
    return value;
}

bool Tag(std::span<const uint8_t> bytes, size_t at, const char* tag) {
    const size_t n = std::strlen(tag);
    return at + n <= bytes.size() && std::memcmp(bytes.data() + at, tag, n) == 0;
}

// RIFF chunks: the format chunk gives the bytes per second, the data chunk the bytes.
std::optional<double> WaveLength(std::span<const uint8_t> file) {
    uint64_t bytesPerSecond = 0;
    size_t at = 12;
    while (at + 8 <= file.size()) {
        const uint64_t size = Little(file, at + 4, 4);
        const size_t body = at + 8;
        if (Tag(file, at, "fmt ") && size >= 16 && body + 16 <= file.size()) bytesPerSecond = Little(file, body + 8, 4);
        if (Tag(file, at, "data")) {
            if (bytesPerSecond == 0) return std::nullopt;
            const uint64_t data = std::min<uint64_t>(size, file.size() - body);  // a cut file plays what it has
            return static_cast<double>(data) / static_cast<double>(bytesPerSecond);
        }
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

// Ogg pages: the first holds the codec's identification header with its sample rate, the last
// page's granule position is the sample count at the end.
std::optional<double> OggLength(std::span<const uint8_t> file) {
    constexpr size_t kPageHeader = 27;
    if (file.size() < kPageHeader) return std::nullopt;
    const size_t packet = kPageHeader + file[26];
    double rate = 0, skip = 0;
    if (file.size() >= packet + 16 && file[packet] == 1 && Tag(file, packet + 1, "vorbis")) {
        rate = static_cast<double>(Little(file, packet + 12, 4));
    } else if (file.size() >= packet + 12 && Tag(file, packet, "OpusHead")) {
        rate = 48000;  // Opus granules always count at 48 kHz
        skip = static_cast<double>(Little(file, packet + 10, 2));
    }
    if (rate <= 0) return std::nullopt;
    for (size_t at = file.size() - kPageHeader + 1; at-- > 0;) {
        if (!Tag(file, at, "OggS")) continue;
        const auto granule = static_cast<int64_t>(Little(file, at + 6, 8));
        if (granule < 0) continue;  // a page where no packet ends
        return std::max(0.0, (static_cast<double>(granule) - skip) / rate);
    }
    return std::nullopt;
}

}  // namespace

std::optional<double> SoundLength(std::span<const uint8_t> file) {
    if (Tag(file, 0, "RIFF") && Tag(file, 8, "WAVE")) return WaveLength(file);
    if (Tag(file, 0, "OggS")) return OggLength(file);
    return std::nullopt;
}

}  // namespace engine
