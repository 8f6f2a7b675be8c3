#pragma once
// The strong data file (".tvdx"): the bytes a plain data file holds, sealed whole with
// ChaCha20-Poly1305 under a key that Argon2id derives from the password's UTF-8. All integers
// little-endian:
//
//   0   8  "TVDX\r\n\x1a\n"
//   8   2  version 1
//   10  2  key derivation 1 (Argon2id, version 0x13)
//   12  4  memory in KiB
//   16  4  iterations
//   20  4  lanes
//   24 32  salt
//   56 12  nonce
//   68 32  check: HMAC-SHA256 of bytes 0..67 under K[32..63]
//   100    the sealed records, then the 16-byte tag; bytes 0..99 are its associated data
//
// K = Argon2id(password, salt, iterations, memory, lanes), 64 bytes. The check tells a wrong
// password from a damaged file before a byte is deciphered. The primitives are libgcrypt's.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "store/secret.h"
#include "store/secure_random.h"

namespace torvane {

constexpr size_t kStrongHeaderSize = 100;
constexpr size_t kStrongTagSize = 16;
constexpr size_t kStrongSaltSize = 32;
constexpr size_t kStrongNonceSize = 12;
constexpr size_t kStrongKeySize = 64;

struct StrongParams {
    uint32_t memoryKiB = 64 * 1024;
    uint32_t iterations = 3;
    uint32_t lanes = 2;
};

// Whether a file could hold parameters this program reads: memory 8 KiB per lane up to 1 GiB,
// 1 to 64 iterations, 1 to 16 lanes. Anything else is refused before a key is derived, so a
// crafted header cannot make the program take 4 GiB or spin for minutes.
bool StrongParamsAccepted(const StrongParams& params);
// What a save uses: the defaults, or the file's own where they are stronger.
StrongParams StrongParamsForSave(const StrongParams& fileParams);

struct StrongHeader {
    uint16_t version = 1;
    uint16_t derivation = 1;
    StrongParams params;
    std::array<uint8_t, kStrongSaltSize> salt{};
    std::array<uint8_t, kStrongNonceSize> nonce{};
    std::array<uint8_t, 32> check{};
};

enum class StrongHeaderStatus {
    Valid,
    NotStrong,    // too short for a header and a tag, or the mark is not there: damaged
    Unsupported,  // a version, key derivation or parameters this program does not read
};

// Reads the header of a whole file's bytes without deriving anything.
StrongHeaderStatus ReadStrongHeader(std::string_view file, StrongHeader& header);
// The header's 100 bytes with the check as given.
std::string FormatStrongHeader(const StrongHeader& header);

enum class StrongOpenResult {
    Opened,
    NotStrong,      // as StrongHeaderStatus::NotStrong
    Unsupported,    // as StrongHeaderStatus::Unsupported
    WrongPassword,  // the check failed
    Damaged,        // the check held and the tag did not: the bytes were changed
    Failed,         // the library failed (out of memory); nothing is known of the file
};

// Opens a whole strong file's bytes. Opened: plain holds the records' bytes and params the
// file's parameters. Otherwise plain is empty.
StrongOpenResult OpenStrong(std::string_view file, std::string_view password, SecretBuffer& plain,
                            StrongParams* params = nullptr);

// Seals a file piece by piece, as its records are formatted: Begin derives the key and gives the
// header, Seal each piece's sealed bytes, Finish the tag. Every call gives false once the
// library failed; the key is wiped at Finish and when the sealer goes away.
class StrongSealer {
public:
    StrongSealer();
    ~StrongSealer();
    StrongSealer(const StrongSealer&) = delete;
    StrongSealer& operator=(const StrongSealer&) = delete;

    // Salt and nonce from random: the system's generator.
    bool Begin(std::string_view password, const StrongParams& params, ISecureRandom& random, std::string& header);
    // Salt and nonce given: the same file again, for known answers.
    bool Begin(std::string_view password, const StrongParams& params, const std::array<uint8_t, kStrongSaltSize>& salt,
               const std::array<uint8_t, kStrongNonceSize>& nonce, std::string& header);
    // out gets the sealed form of plain (the same size).
    bool Seal(std::string_view plain, std::string& out);
    bool Finish(std::string& tag);

private:
    void Close();

    void* cipher_ = nullptr;  // gcry_cipher_hd_t
    bool failed_ = false;
};

// A whole file at once, as a test or a small tool makes it.
bool SealStrong(std::string_view plain, std::string_view password, const StrongParams& params, ISecureRandom& random,
                std::string& file);

// The name of a strong data file: ".tvdx" in any letter case.
bool IsStrongFileName(std::string_view fileName);

}  // namespace torvane
