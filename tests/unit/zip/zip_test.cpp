/*
 * Checks the zip reader against archives made by WriteZip, first unchanged and then with chosen
 * bytes altered. The round trips compare names, sizes and contents for stored and deflated
 * entries. The other tests load an archive into a string, patch header fields at fixed offsets
 * with the little-endian helpers, write it back and expect either the right contents or a
 * ZipError. A patch that inserts or removes bytes moves all that follows, so offsets stored in the
 * archive must be corrected too, unless the mismatch is the point of the test.
 */
#include "platform/zip/zip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <random>

#include "platform/files/files.h"
#include "unit/files/temp_folder.h"

namespace engine::zip {
namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

// Reads little-endian by starting at the highest byte: 10 02 00 00 gives 0x210, or 528. The cast
// to unsigned char keeps bytes above 0x7f from being sign-extended over the rest. There is no
// bounds check, so at + 3 must lie inside the string.
uint32_t Get32(const std::string& s, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
    return v;
}
uint16_t Get16(const std::string& s, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(s[at]) |
                                 (static_cast<unsigned char>(s[at + 1]) << 8));
}
// Overwrites four existing bytes, lowest first, and leaves the length alone, so no other record
// moves.
void Set32(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}
void Set16(std::string& s, size_t at, uint16_t v) {
    s[at] = static_cast<char>(v & 0xff);
    s[at + 1] = static_cast<char>(v >> 8);
}

// The comma goes before each word but the first, so LevelJson(2) lists "lantern0", "lantern1" and
// LevelJson(0) still closes as valid JSON.
std::string LevelJson(int words) {
    std::string json = "{\"level\": 1, \"words\": [";
    for (int i = 0; i < words; ++i)
        json += (i ? ", \"" : "\"") + std::string("lantern") + std::to_string(i) + "\"";
    return json + "]}";
}

std::string Repeated(const std::string& part, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += part;
    return s;
}

std::string RandomBytes(size_t n) {
    // The fixed seed yields the same bytes on every run, so a failure can be repeated.
    std::mt19937 rng(11);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng() & 0xff);
    return s;
}

class ZipTest : public ::testing::Test {
  protected:
    std::filesystem::path Write(const std::string& name, const std::string& bytes) {
        auto path = folder_ / name;
        // A fatal ASSERT needs a function that returns void, so a failed write is only recorded
        // here and the path is returned all the same.
        EXPECT_TRUE(WriteFile(path, bytes));
        return path;
    }
    std::string Read(const std::filesystem::path& path) { return ReadTextFile(path).value(); }

    // Every entry's bytes, checking the promised chunk size on the way.
    static std::vector<std::string> ExtractAll(const ZipReader& reader, uint64_t cap) {
        // Results keep the order of entries(), so callers can compare by index. The cap applies to
        // each entry, not to their sum, and an entry without data adds an empty string.
        std::vector<std::string> out;
        for (const Entry& e : reader.entries()) {
            std::string bytes;
            reader.Extract(
                e,
                [&](const char* data, size_t n) {
                    EXPECT_GT(n, 0u);
                    EXPECT_LE(n, 4096u);
                    bytes.append(data, n);
                },
                cap);
            out.push_back(std::move(bytes));
        }
        return out;
    }

    test::TempFolder folder_;
};

// The parameter is WriteZip's deflate flag, so the same files go through both the stored and the
// deflated form.
class ZipRoundTripTest : public ZipTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ZipRoundTripTest, ListsAndExtractsEveryFileUnchanged) {
    const bool deflate = GetParam();
    const Files files = {
        {"levels/", ""},
        {"levels/level_001.json", LevelJson(30)},
        {"levels/noise.bin", RandomBytes(10000)},             // several input chunks, barely compressible
        {"levels/long.json", Repeated(LevelJson(30), 2000)},  // far more output than input per chunk
        {"empty.json", ""},
        {"names/caf\xc3\xa9 \"quoted\".json", "{\"ok\": true}"},
    };
    auto path = folder_ / "pack.zip";
    WriteZip(path, files, deflate);

    ZipReader reader(path);
    ASSERT_EQ(reader.entries().size(), files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        const Entry& e = reader.entries()[i];
        EXPECT_EQ(e.name, files[i].first);
        EXPECT_EQ(e.size, files[i].second.size()) << e.name;
        // A trailing slash in the name is what marks a directory.
        EXPECT_EQ(e.isDirectory, files[i].first.back() == '/') << e.name;
        // Bytes kept as they are must have two equal sizes. A deflated empty file is left out,
        // since even an empty deflate stream takes up some bytes.
        if (!deflate || e.isDirectory) {
            EXPECT_EQ(e.compressedSize, e.size) << e.name;
        }
    }
    if (deflate) {
        // Entry 3 is the repeated JSON. This confirms that it shrinks enough to make one input
        // chunk expand into many output chunks.
        EXPECT_LT(reader.entries()[3].compressedSize, reader.entries()[3].size / 10);
    }

    // The largest file is 403 characters repeated 2,000 times, 806,000 bytes, so the cap plays no
    // part here.
    auto extracted = ExtractAll(reader, 10'000'000);
    for (size_t i = 0; i < files.size(); ++i) EXPECT_EQ(extracted[i], files[i].second) << files[i].first;
}

INSTANTIATE_TEST_SUITE_P(Zip, ZipRoundTripTest, ::testing::Values(false, true),
                         [](const auto& test) { return test.param ? "Deflated" : "Stored"; });

TEST_F(ZipTest, EmptyArchiveHasNoEntries) {
    auto path = folder_ / "empty.zip";
    WriteZip(path, {});
    // An archive without entries is just the end record. Its 22 bytes are the number the other
    // tests subtract from the file size to find that record.
    EXPECT_EQ(std::filesystem::file_size(path), 22u);
    EXPECT_TRUE(ZipReader(path).entries().empty());
}

TEST_F(ZipTest, FindsTheEndRecordBehindTheLongestComment) {
    WriteZip(folder_ / "plain.zip", {{"a.json", "{}"}});
    std::string zip = Read(folder_ / "plain.zip");
    // A comment holding a fake end record must not be taken for the real one.
    std::string comment(65535, 'c');
    // A search from the back meets this signature before the real one. The length field of the
    // fake record would read "cc", 0x6363 or 25,443, while 65,535 - 122 = 65,413 bytes follow it,
    // so that record does not end where the file does.
    comment.replace(100, 4, "PK\x05\x06");
    // The comment length is the last field of the end record, so it must be set before the comment
    // is appended. 65,535 is the most its 16 bits can hold.
    Set16(zip, zip.size() - 2, static_cast<uint16_t>(comment.size()));
    ZipReader reader(Write("commented.zip", zip + comment));
    ASSERT_EQ(reader.entries().size(), 1u);
    EXPECT_EQ(ExtractAll(reader, 100), std::vector<std::string>{"{}"});
}

TEST_F(ZipTest, DataStartsAfterTheLocalHeadersOwnExtraField) {
    WriteZip(folder_ / "plain.zip", {{"a.json", LevelJson(50)}});
    std::string zip = Read(folder_ / "plain.zip");
    // Writers may put a longer extra field in the local header than in the central directory.
    const size_t nameEnd = 30 + Get16(zip, 26);
    // The length is passed explicitly because the literal contains zero bytes, and without it the
    // string would stop at the first one.
    zip.insert(nameEnd, std::string("\x55\x54\x05\x00\x01\x00\x00\x00\x00", 9));
    Set16(zip, 28, 9);
    const size_t end = zip.size() - 22;
    // The insertion pushed the central directory back by nine bytes, so the offset in the end
    // record must grow as well. The entry's own local header still starts at 0 and needs no
    // change.
    Set32(zip, end + 16, Get32(zip, end + 16) + 9);
    ZipReader reader(Write("extra.zip", zip));
    EXPECT_EQ(ExtractAll(reader, 1'000'000), std::vector<std::string>{LevelJson(50)});
}

TEST_F(ZipTest, CapStopsABombBeforeItsBytesReachTheSink) {
    const std::string zeros(4'000'000, '\0');
    WriteZip(folder_ / "bomb.zip", {{"bomb.json", zeros}});
    std::string zip = Read(folder_ / "bomb.zip");
    // Guards the test's premise: four million bytes must come from fewer than 20,000, a ratio of
    // over 200 to one.
    ASSERT_LT(zip.size(), 20'000u);

    size_t received = 0;
    auto count = [&](const char*, size_t n) { received += n; };
    {
        ZipReader reader(folder_ / "bomb.zip");
        // The entry states 4,000,000 bytes against a cap of 1,000,000. As nothing may reach the
        // sink, the refusal has to come from the stated size, before the first chunk is delivered.
        EXPECT_THROW(reader.Extract(reader.entries()[0], count, 1'000'000), ZipError);
        EXPECT_EQ(received, 0u);
        reader.Extract(reader.entries()[0], count, zeros.size());  // exactly at the cap is fine
        EXPECT_EQ(received, zeros.size());
    }

    // The same bomb stating a small size: inflating stops at the stated size, not at the real one.
    const size_t central = Get32(zip, zip.size() - 22 + 16);
    // A stated 1,000 passes the cap of 1,000,000, so only counting the output while inflating can
    // stop this one.
    Set32(zip, central + 24, 1000);
    ZipReader liar(Write("liar.zip", zip));
    received = 0;
    EXPECT_THROW(liar.Extract(liar.entries()[0], count, 1'000'000), ZipError);
    // Chunks up to the stated size may already have been delivered when the error is thrown, so a
    // caller can be left with partial output.
    EXPECT_LE(received, 1000u);
}

TEST_F(ZipTest, HandMadeEntryCannotReadOutsideTheArchive) {
    WriteZip(folder_ / "pack.zip", {{"a.json", "{}"}});
    ZipReader reader(folder_ / "pack.zip");
    // 5 lies inside the file but not at a header, and 2^40 is far past the end. The last one wraps
    // in 64 bits: adding a 30-byte header gives 19, which a plain sum compared with the file size
    // would accept.
    for (uint64_t offset : {uint64_t{5}, uint64_t{1} << 40, std::numeric_limits<uint64_t>::max() - 10}) {
        // A copy, so the reader's own list stays intact for the next offset.
        Entry e = reader.entries()[0];
        e.localHeaderOffset = offset;
        EXPECT_THROW(reader.Extract(
                         e, [](const char*, size_t) {}, 100),
                     ZipError)
            << offset;
    }
    Entry huge = reader.entries()[0];
    // The cap below is the largest 64-bit number, so the stated size passes it, and the compressed
    // size has to be refused for reaching beyond the file.
    huge.compressedSize = huge.size = std::numeric_limits<uint64_t>::max() - 10;
    huge.method = 8;
    EXPECT_THROW(reader.Extract(
                     huge, [](const char*, size_t) {}, std::numeric_limits<uint64_t>::max()),
                 ZipError);
}

// Where the records of a one-file archive written by WriteZip lie.
struct Layout {
    size_t dataStart;
    size_t compressedSize;
    size_t central;
    size_t end;
};

// One way to spoil a good archive. breakIt edits the bytes in place, and message is matched as a
// substring, so it needs only the words that tell this fault from the others.
struct BrokenCase {
    std::string name;
    bool deflate;
    std::function<void(std::string& zip, const Layout& at)> breakIt;
    std::string message;  // part of the ZipError's text
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BrokenCase. Failures then show the case's name instead of raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

class ZipBrokenArchiveTest : public ZipTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(ZipBrokenArchiveTest, ThrowsZipErrorSayingWhy) {
    const BrokenCase& c = GetParam();
    WriteZip(folder_ / "good.zip", {{"levels/level_001.json", LevelJson(400)}}, c.deflate);
    std::string zip = Read(folder_ / "good.zip");
    // The single file's local header is at offset 0, so 26 and 18 are direct positions. Its name
    // has 21 characters, which puts the data at 30 + 21 = 51.
    Layout at{.dataStart = 30u + Get16(zip, 26),
              .compressedSize = Get32(zip, 18),
              .central = 0,
              .end = zip.size() - 22};
    at.central = Get32(zip, at.end + 16);
    // The positions describe the archive before the edit. A case that inserts bytes has to add the
    // shift to them itself.
    c.breakIt(zip, at);
    auto path = Write("broken.zip", zip);

    // Opening and extracting share one try block, because a case may fail at either step. An
    // exception of another type is not caught here and fails the test.
    try {
        ZipReader reader(path);
        ExtractAll(reader, 1'000'000);
        FAIL() << "no ZipError";
    } catch (const ZipError& e) {
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("broken.zip"), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Zip, ZipBrokenArchiveTest,
                         ::
                             testing::Values(BrokenCase{"EmptyFile", true,
                                                        [](std::string& z, const Layout&) { z.clear(); },
                                                        "not a zip archive"},
                                             BrokenCase{
                                                 "TextFile", true,
                                                 [](std::string& z, const Layout&) { z = LevelJson(40); },
                                                 "not a zip archive"},
                                             BrokenCase{"CutAtTheEnd", true,
                                                        [](std::string& z, const Layout&) {
                                                            // Leaves 17 of the end record's 22 bytes. The file
                                                            // still starts like a zip, hence a different message
                                                            // from the one for a text file.
                                                            z.resize(z.size() - 5);
                                                        },
                                                        "no end of central directory"},
                                             BrokenCase{"CutInTheData", true,
                                                        [](std::string& z, const Layout& at) {
                                                            // The directory slides towards the start while the
                                                            // end record keeps its old offset, so the stated
                                                            // range now reaches past where the directory can
                                                            // end.
                                                            z.erase(at.dataStart + 10, at.compressedSize / 2);
                                                        },
                                                        "central directory lies outside"},
                                             BrokenCase{"FlippedDeflateByte", true,
                                                        [](std::string& z, const Layout& at) {
                                                            z[at.dataStart + at.compressedSize / 2] ^= 0x5a;
                                                        },
                                                        "corrupt"},
                                             BrokenCase{"WrongCrcDeflated", true,
                                                        [](std::string& z, const Layout& at) {
                                                            // Only the stated checksum changes. The data still
                                                            // inflates to the right length, which leaves the
                                                            // final comparison to fail.
                                                            Set32(z, at.central + 16,
                                                                  Get32(z, at.central + 16) ^ 1);
                                                        },
                                                        "CRC-32"},
                                             BrokenCase{"FlippedStoredByte", false,
                                                        [](std::string& z, const Layout& at) {
                                                            // Stored data has no structure that could break and
                                                            // its length is unchanged, so the checksum alone can
                                                            // reveal the flipped bit.
                                                            z[at.dataStart + 7] ^= 0x01;
                                                        },
                                                        "CRC-32"},
                                             BrokenCase{"StatedSizeTooSmall", true,
                                                        [](std::string& z, const Layout& at) {
                                                            // The stream is intact but yields one byte more than
                                                            // the entry now states.
                                                            Set32(z, at.central + 24,
                                                                  Get32(z, at.central + 24) - 1);
                                                        },
                                                        "more than its stated"},
                                             BrokenCase{"StatedSizeTooLarge", true,
                                                        [](std::string& z, const Layout& at) {
                                                            // The opposite case: the stream ends properly, one
                                                            // byte short of the stated size.
                                                            Set32(z, at.central + 24,
                                                                  Get32(z, at.central + 24) + 1);
                                                        },
                                                        "produced"},
                                             BrokenCase{"CompressedDataCutShort", true,
                                                        [](std::string& z, const Layout& at) {
                                                            // Eight bytes at the end of the stream are no longer
                                                            // counted as its input, so inflating runs out before
                                                            // the stream's end.
                                                            Set32(z, at.central + 20,
                                                                  Get32(z, at.central + 20) - 8);
                                                        },
                                                        "ends early"},
                                             BrokenCase{
                                                 "CompressedDataTooLong", true,
                                                 [](std::string& z, const Layout& at) {
                                                     // The extra byte moves the directory and the end
                                                     // record by one, hence the + 1 in both positions
                                                     // below. The compressed size and the directory
                                                     // offset are corrected to match, so the only fault
                                                     // left is a byte after the end of the deflate
                                                     // stream.
                                                     z.insert(at.dataStart + at.compressedSize, 1, '\0');
                                                     Set32(z, at.central + 1 + 20,
                                                           static_cast<uint32_t>(at.compressedSize + 1));
                                                     Set32(z, at.end + 1 + 16,
                                                           static_cast<uint32_t>(at.central + 1));
                                                 },
                                                 "goes on after its end"},
                                             BrokenCase{"StoredSizesDiffer", false,
                                                        [](std::string& z, const Layout& at) {
                                                            // A stored entry is copied as it is, so its two
                                                            // sizes must agree. One less is enough to break
                                                            // that.
                                                            Set32(z, at.central + 20,
                                                                  Get32(z, at.central + 20) - 1);
                                                        },
                                                        "two sizes differ"},
                                             BrokenCase{"Encrypted", true,
                                                        [](std::string& z, const Layout& at) {
                                                            z[at.central + 8] |= 0x01;
                                                        },
                                                        "encrypted"},
                                             BrokenCase{"Bzip2Method", true,
                                                        [](std::string& z,
                                                           const Layout& at) { Set16(z, at.central + 10, 12); },
                                                        "compression method 12"},
                                             BrokenCase{"Zip64Sizes", true,
                                                        [](std::string& z, const Layout& at) {
                                                            // In the zip format, this largest value means that
                                                            // the real size is held in a zip64 field.
                                                            Set32(z, at.central + 20, 0xffffffff);
                                                        },
                                                        "zip64"},
                                             BrokenCase{"Zip64Locator", true,
                                                        [](std::string& z, const Layout& at) {
                                                            // These 20 bytes go in just before the end record.
                                                            // They lie behind the directory, so its stated
                                                            // offset stays right.
                                                            z.insert(at.end, std::string("PK\x06\x07", 4) +
                                                                                 std::string(16, '\0'));
                                                        },
                                                        "zip64"},
                                             BrokenCase{"SecondDisk", true,
                                                        [](std::string& z, const Layout& at) {
                                                            Set16(z, at.end + 4, 1);
                                                        },
                                                        "several disks"},
                                             BrokenCase{"MoreEntriesThanTheDirectoryHolds", true,
                                                        [](std::string& z, const Layout& at) {
                                                            // Both counts are set alike so that they agree with
                                                            // each other. 500 entries need at least 46 bytes
                                                            // each, 23,000 in all, far more than a directory
                                                            // with one entry has.
                                                            Set16(z, at.end + 8, 500);
                                                            Set16(z, at.end + 10, 500);
                                                        },
                                                        "too small"},
                                             BrokenCase{"LocalHeaderPastTheData", true,
                                                        [](std::string& z, const Layout& at) {
                                                            // This offset is within the file but points at the
                                                            // central directory, where no entry's header or data
                                                            // may lie.
                                                            Set32(z, at.central + 42,
                                                                  static_cast<uint32_t>(at.central));
                                                        },
                                                        "lies outside the archive"},
                                             BrokenCase{"LocalHeaderNotThere", true,
                                                        [](std::string& z, const Layout& at) {
                                                            // Offset 3 is in range, so the bounds check passes
                                                            // and the signature has to give it away.
                                                            Set32(z, at.central + 42, 3);
                                                        },
                                                        "bad local header signature"},
                                             BrokenCase{"BadCentralSignature", true,
                                                        [](std::string& z, const Layout& at) {
                                                            z[at.central + 2] = 'X';
                                                        },
                                                        "bad central directory entry signature"},
                                             BrokenCase{"NameRunsPastTheDirectory", true,
                                                        [](std::string& z, const Layout& at) {
                                                            // A name of 65,280 bytes would reach far beyond the
                                                            // one-entry directory, so the length must be checked
                                                            // before the name is read.
                                                            Set16(z, at.central + 28, 0xff00);
                                                        },
                                                        "runs past its end"}),
                         [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace engine::zip
