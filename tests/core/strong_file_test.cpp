// The strong data file against known answers made outside this code, and its header reader
// against every field's limits.
#include "store/strong_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/core/list_files.h"

namespace torvane {
namespace {

// Adjacent string literals are joined at compile time, so TORVANE_TEST_DATA has to expand to a
// string literal; every known file below is read from its strong subfolder.
const std::string kData = TORVANE_TEST_DATA "/strong/";

std::string Data(const std::string& name) {
    return listtest::ReadBytes(kData + name);
}
// The password file ends in an LF that is not part of it.
std::string KnownPassword() {
    std::string password = Data("catalogue.password");
    // Only one trailing LF is dropped; a file without one is taken as it stands, and an empty file
    // stays empty.
    if (!password.empty() && password.back() == '\n') password.pop_back();
    return password;
}
// Memory 256 KiB, one iteration and one lane; this is within the header reader's limits, and
// StrongParamsForSave raises it to 65536 KiB, 3 iterations and 2 lanes.
constexpr StrongParams kLight{256, 1, 1};

void Put32(std::string& file, size_t at, uint32_t value) {
    // Little-endian: byte i gets bits 8i to 8i+7, so 0x00100001 is written as 01 00 10 00; the
    // caller must leave four bytes from at.
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

// Seals plain in pieces of the size given, as a save hands them over.
std::string SealInPieces(std::string_view plain, const std::string& password, const StrongParams& params,
                         const std::array<uint8_t, kStrongSaltSize>& salt,
                         const std::array<uint8_t, kStrongNonceSize>& nonce, size_t piece) {
    // Begin writes the header into file, each Seal appends one piece's sealed bytes, and Finish
    // yields the tag, which closes the file; the calls must come in this order.
    StrongSealer sealer;
    std::string file, sealed, tag;
    EXPECT_TRUE(sealer.Begin(password, params, salt, nonce, file));
    // substr clamps the last piece, so 7 bytes in pieces of 3 seal as 3, 3 and 1; empty plain
    // calls Seal not at all, leaving header and tag.
    for (size_t at = 0; at < plain.size(); at += piece) {
        EXPECT_TRUE(sealer.Seal(plain.substr(at, piece), sealed));
        file += sealed;
    }
    EXPECT_TRUE(sealer.Finish(tag));
    return file + tag;
}

// Every result other than Opened must leave plain empty, so no partial records ever reach the
// caller.
TEST(StrongFileTest, KnownFilesOpenOrAreToldApart) {
    const std::string csv = Data("catalogue.csv");
    ASSERT_FALSE(csv.empty());
    struct Case {
        const char* file;
        bool rightPassword;
        StrongOpenResult result;
        std::string plain;
    } cases[] = {
        {"catalogue.tvdx", true, StrongOpenResult::Opened, csv},
        {"light.tvdx", true, StrongOpenResult::Opened, csv},
        {"empty.tvdx", true, StrongOpenResult::Opened, ""},
        {"light.tvdx", false, StrongOpenResult::WrongPassword, ""},
        {"damaged.tvdx", true, StrongOpenResult::Damaged, ""},  // never "wrong password"
        {"damaged.tvdx", false, StrongOpenResult::WrongPassword, ""},
        // 4 GiB asked for: refused from the header alone, no key derived.
        {"unsupported.tvdx", true, StrongOpenResult::Unsupported, ""},
        {"catalogue.csv", true, StrongOpenResult::NotStrong, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.rightPassword ? " right" : " wrong"));
        SecretBuffer plain;
        StrongParams params;
        const std::string file = Data(c.file);
        // The wrong password is the right one with a space added, so even one added character must
        // not open the file.
        EXPECT_EQ(OpenStrong(file, c.rightPassword ? KnownPassword() : KnownPassword() + " ", plain, &params),
                  c.result);
        EXPECT_EQ(plain.View(), c.plain);
    }
}

// Sealed again with each known file's own parameters, salt and nonce, the records give the file
// byte for byte, whatever pieces a save hands them over in.
TEST(StrongFileTest, SealingGivesTheKnownFilesByteForByteInAnyPieces) {
    const std::string csv = Data("catalogue.csv");
    struct Case {
        const char* file;
        std::string plain;
        std::vector<size_t> pieces;
    } cases[] = {
        {"catalogue.tvdx", csv, {csv.size()}},  // the default parameters: one derivation is enough
        {"light.tvdx", csv, {1, 7, 64, 65, csv.size()}},
        {"empty.tvdx", "", {1}},
    };
    for (const Case& c : cases) {
        const std::string known = Data(c.file);
        StrongHeader header;
        // The header supplies the file's own parameters, salt and nonce, so resealing derives the
        // same key and must reproduce the known bytes.
        ASSERT_EQ(ReadStrongHeader(known, header), StrongHeaderStatus::Valid) << c.file;
        for (size_t piece : c.pieces) {
            SCOPED_TRACE(std::string(c.file) + " in pieces of " + std::to_string(piece));
            EXPECT_EQ(SealInPieces(c.plain, KnownPassword(), header.params, header.salt, header.nonce, piece), known);
        }
    }
}

TEST(StrongFileTest, HeaderReaderKeepsEveryFieldWithinItsLimits) {
    const std::string light = Data("light.tvdx");
    // This size check makes sure the cut lengths below fall where they should: 116 bytes are
    // header and tag, 115 are one short.
    ASSERT_EQ(light.size(), 513u);
    // A copy of light.tvdx with one four-byte little-endian field replaced.
    const auto with = [&](size_t at, uint32_t value) {
        std::string file = light;
        Put32(file, at, value);
        return file;
    };
    // The file is cut to size first, then bytes 8 and 9 take the version, low byte first.
    const auto version = [&](uint16_t v, size_t size) {
        std::string file = light.substr(0, size);
        file[8] = static_cast<char>(v & 0xff);
        file[9] = static_cast<char>(v >> 8);
        return file;
    };
    // Offsets of the three four-byte parameter fields, after the mark (0 to 8), the version (8 to
    // 10) and the derivation (10 to 12).
    constexpr size_t kMemory = 12, kIterations = 16, kLanes = 20;
    using S = StrongHeaderStatus;
    struct Case {
        const char* what;
        std::string file;
        S status;
    } cases[] = {
        {"as made", light, S::Valid},
        {"empty", "", S::NotStrong},
        {"mark only", light.substr(0, 8), S::NotStrong},
        {"one byte short of a tag", light.substr(0, 115), S::NotStrong},
        {"header and tag", light.substr(0, 116), S::Valid},
        {"another mark", "TVDX\r\n\x1a\r" + light.substr(8), S::NotStrong},
        {"version 2", version(2, light.size()), S::Unsupported},
        {"version 0", version(0, light.size()), S::Unsupported},
        {"a newer version, cut short", version(2, 12), S::Unsupported},
        {"derivation 2", light.substr(0, 10) + std::string("\x02\x00", 2) + light.substr(12), S::Unsupported},
        {"memory under 8 KiB a lane", with(kMemory, 7), S::Unsupported},
        {"memory 8 KiB a lane", with(kMemory, 8), S::Valid},
        {"memory 1 GiB", with(kMemory, 1u << 20), S::Valid},
        {"memory over 1 GiB", with(kMemory, (1u << 20) + 1), S::Unsupported},
        {"memory 4 GiB", with(kMemory, 0xffffffffu), S::Unsupported},
        {"no iterations", with(kIterations, 0), S::Unsupported},
        {"64 iterations", with(kIterations, 64), S::Valid},
        {"65 iterations", with(kIterations, 65), S::Unsupported},
        {"no lanes", with(kLanes, 0), S::Unsupported},
        {"16 lanes", with(kLanes, 16), S::Valid},
        {"17 lanes", with(kLanes, 17), S::Unsupported},
        {"32 lanes in too little memory", with(kLanes, 32), S::Unsupported},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StrongHeader header;
        EXPECT_EQ(ReadStrongHeader(c.file, header), c.status);
        // Reading and formatting must round-trip: a valid header formats back to its own first
        // kStrongHeaderSize bytes.
        if (c.status == S::Valid) {
            EXPECT_EQ(FormatStrongHeader(header), c.file.substr(0, kStrongHeaderSize));
        }
    }
}

// A changed byte is never taken for records: in the header it is a wrong password (or a file
// this program does not read), after it a damaged file.
TEST(StrongFileTest, EveryChangedByteIsFound) {
    const std::string light = Data("light.tvdx");
    // Bit 0 of every byte is flipped in turn, the mark, the header fields, salt, nonce and check,
    // and each record byte.
    for (size_t at = 0; at < light.size(); ++at) {
        SCOPED_TRACE(at);
        std::string file = light;
        file[at] = static_cast<char>(file[at] ^ 1);
        SecretBuffer plain;
        const StrongOpenResult result = OpenStrong(file, KnownPassword(), plain);
        if (at < 8) {
            EXPECT_EQ(result, StrongOpenResult::NotStrong);
        } else if (at < 24) {
            // A flipped version, derivation or parameter byte either leaves its limits
            // (Unsupported) or stays within them and derives another key (WrongPassword).
            EXPECT_TRUE(result == StrongOpenResult::Unsupported || result == StrongOpenResult::WrongPassword);
        } else if (at < kStrongHeaderSize) {
            EXPECT_EQ(result, StrongOpenResult::WrongPassword);
        } else {
            EXPECT_EQ(result, StrongOpenResult::Damaged);
        }
        // Whatever was changed, no plaintext is handed back.
        EXPECT_EQ(plain.Size(), 0u);
    }
}

TEST(StrongFileTest, AnyCharacterCountsInThePasswordAndEverySaveIsFresh) {
    const std::string plain = "a,\"b\"\r\n";
    const std::string password = "\xE9\x8D\xB5\xF0\x9F\x94\x91\xC3\xA9\xE2\x82\xAC";  // UTF-8: 鍵, a key emoji, é, €
    std::string first, second;
    listtest::NativeFileOps platform;
    ASSERT_TRUE(SealStrong(plain, password, kLight, platform.Random(), first));
    ASSERT_TRUE(SealStrong(plain, password, kLight, platform.Random(), second));
    // Salt, nonce, check and sealed bytes differ; the parameters do not.
    EXPECT_EQ(first.substr(0, 24), second.substr(0, 24));
    // Bytes 24 to 56 are the salt.
    EXPECT_NE(first.substr(24, 32), second.substr(24, 32));
    // Bytes 56 to 68 are the nonce.
    EXPECT_NE(first.substr(56, 12), second.substr(56, 12));
    EXPECT_NE(first.substr(kStrongHeaderSize), second.substr(kStrongHeaderSize));
    for (const std::string& file : {first, second}) {
        SecretBuffer opened;
        EXPECT_EQ(OpenStrong(file, password, opened), StrongOpenResult::Opened);
        EXPECT_EQ(opened.View(), plain);
        // One character of the password differs in its last bit only.
        std::string near = password;
        near.back() = static_cast<char>(near.back() ^ 1);
        EXPECT_EQ(OpenStrong(file, near, opened), StrongOpenResult::WrongPassword);
        // Five bytes end inside the four-byte key emoji; a password cut mid-character is still
        // only a wrong password.
        EXPECT_EQ(OpenStrong(file, password.substr(0, 5), opened), StrongOpenResult::WrongPassword);
    }
}

// Each field takes the larger of the file's value and 65536 KiB, 3 iterations, 2 lanes: {32768, 5,
// 1} becomes {65536, 5, 2}. A file the reader refuses, as with 4 GiB, gets the defaults instead.
TEST(StrongFileTest, SavesUseOurParametersOrTheFilesWhereStronger) {
    struct Case {
        StrongParams file, save;
    } cases[] = {
        {{256, 1, 1}, {65536, 3, 2}},   {{65536, 3, 2}, {65536, 3, 2}},       {{1u << 20, 10, 4}, {1u << 20, 10, 4}},
        {{32768, 5, 1}, {65536, 5, 2}}, {{0xffffffffu, 1, 1}, {65536, 3, 2}},  // never a refused one
    };
    for (const Case& c : cases) {
        const StrongParams save = StrongParamsForSave(c.file);
        EXPECT_EQ(save.memoryKiB, c.save.memoryKiB);
        EXPECT_EQ(save.iterations, c.save.iterations);
        EXPECT_EQ(save.lanes, c.save.lanes);
    }
}

TEST(StrongFileTest, StrongFileNamesEndInTvdxOfAnyCase) {
    // The suffix is compared without regard to case, and a name that is only ".tvdx" still counts.
    for (const char* name : {"a.tvdx", "A.TVDX", "データ.TvDx", ".tvdx"}) EXPECT_TRUE(IsStrongFileName(name)) << name;
    // The dot is required, and the suffix must end the name exactly: no trailing space or further
    // extension.
    for (const char* name : {"a.tvd", "a.tvdx.csv", "tvdx", "a.tvdx ", "a_tvdx", ""}) {
        EXPECT_FALSE(IsStrongFileName(name)) << name;
    }
}

}  // namespace
}  // namespace torvane
