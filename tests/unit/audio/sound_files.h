#pragma once
// Sound files made by the tests: real PCM WAV files and the headers of Ogg files.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/files.h"

namespace sound_files {

// Little-endian; bytes past the eighth are zero.
inline void Put(std::vector<uint8_t>& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(i < 8 ? static_cast<uint8_t>(value >> (8 * i)) : 0);
}
inline void Put(std::vector<uint8_t>& out, const std::string& text) { out.insert(out.end(), text.begin(), text.end()); }

// Mono 16-bit PCM: a quiet 440 Hz tone of this many seconds. An extra chunk before the data
// (as some editors write) can be asked for.
inline std::vector<uint8_t> Wave(double seconds, int rate = 8000, bool extraChunk = false) {
    const auto samples = static_cast<uint32_t>(std::lround(seconds * rate));
    std::vector<uint8_t> out;
    Put(out, "RIFF");
    Put(out, 0, 4);  // patched below
    Put(out, "WAVEfmt ");
    Put(out, 16, 4);
    Put(out, 1, 2);  // PCM
    Put(out, 1, 2);  // mono
    Put(out, rate, 4);
    Put(out, rate * 2u, 4);
    Put(out, 2, 2);
    Put(out, 16, 2);
    if (extraChunk) {
        Put(out, "LIST");
        Put(out, 3, 4);
        Put(out, "abc");
        out.push_back(0);  // chunks are padded to an even size
    }
    Put(out, "data");
    Put(out, samples * 2u, 4);
    for (uint32_t i = 0; i < samples; ++i)
        Put(out, static_cast<uint16_t>(static_cast<int16_t>(3000 * std::sin(i * 2 * 3.14159265 * 440 / rate))), 2);
    const auto riff = static_cast<uint32_t>(out.size() - 8);
    for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<uint8_t>(riff >> (8 * i));
    return out;
}

// One Ogg page holding one packet.
inline void Page(std::vector<uint8_t>& out, int64_t granule, const std::vector<uint8_t>& packet) {
    Put(out, "OggS");
    out.push_back(0);  // version
    out.push_back(0);  // flags
    Put(out, static_cast<uint64_t>(granule), 8);
    Put(out, 1, 4);  // stream
    Put(out, 0, 4);  // page number
    Put(out, 0, 4);  // checksum (not checked by a length reader)
    out.push_back(1);
    out.push_back(static_cast<uint8_t>(packet.size()));
    out.insert(out.end(), packet.begin(), packet.end());
}

// The first and last pages of a Vorbis stream of this many samples.
inline std::vector<uint8_t> VorbisHeaders(int rate, int64_t samples) {
    std::vector<uint8_t> id{1};
    Put(id, "vorbis");
    Put(id, 0, 4);
    id.push_back(2);
    Put(id, static_cast<uint64_t>(rate), 4);
    Put(id, 0, 12);
    std::vector<uint8_t> out;
    Page(out, 0, id);
    Page(out, -1, {0, 0, 0});  // a page where no packet ends
    Page(out, samples, {0, 0, 0});
    Page(out, -1, {0});
    return out;
}

inline std::vector<uint8_t> OpusHeaders(int preSkip, int64_t granule) {
    std::vector<uint8_t> head;
    Put(head, "OpusHead");
    head.push_back(1);
    head.push_back(2);
    Put(head, static_cast<uint64_t>(preSkip), 2);
    Put(head, 48000, 4);
    Put(head, 0, 3);
    std::vector<uint8_t> out;
    Page(out, 0, head);
    Page(out, granule, {0});
    return out;
}

inline void Write(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    engine::WriteFile(file, std::span<const uint8_t>(bytes));
}

}  // namespace sound_files
