/*
 * Reads, checks, opens and seals the strong data file whose layout the header describes, using
 * libgcrypt. Every path goes through LibraryReady and DeriveKey. Argon2id runs its lanes on
 * LaneThreads and fills a DerivedKey: its first half keys ChaCha20-Poly1305 and its second half
 * keys the HMAC check. OpenStrong parses the header, derives the key and compares the check, then
 * deciphers and verifies the tag, with the header's 100 bytes as associated data. StrongSealer
 * does the reverse in order: Begin, then Seal as often as needed, then Finish. SealStrong chains
 * these calls for a whole file.
 */
#include "store/strong_file.h"

#include <gcrypt.h>

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

namespace torvane {

namespace {

constexpr char kMagic[] = "TVDX\r\n\x1a\n";
constexpr size_t kMagicSize = 8;
// The check field starts at offset 68, so the HMAC covers every header byte before it: mark,
// version, derivation, parameters, salt and nonce.
constexpr size_t kCheckedSize = 68;  // the bytes the check covers
constexpr uint16_t kVersion = 1;
constexpr uint16_t kArgon2id = 1;
constexpr uint32_t kMaxMemoryKiB = 1024 * 1024;
constexpr uint32_t kMaxIterations = 64;
constexpr uint32_t kMaxLanes = 16;

// libgcrypt wants its version checked once before any other call; callers may come from
// several threads, so a function-local static does it.
bool LibraryReady() {
    // A function-local static is initialised once even when threads race here; a failed version
    // check stays false, so every later call refuses to work.
    static const bool ready = [] {
        if (!gcry_check_version(GCRYPT_VERSION)) return false;
        // Its secure memory is a small locked pool that a whole file would not fit; what we keep
        // secret we wipe ourselves.
        gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
        gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
        return true;
    }();
    return ready;
}

// Little-endian as the layout requires: the bytes 0x01 0x02 read as 0x0201.
uint16_t Read16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t Read32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
// Put16 and Put32 append the low byte first, the mirror of Read16 and Read32.
void Put16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// The key is wiped when it goes out of scope, whichever way that happens.
struct DerivedKey {
    unsigned char bytes[kStrongKeySize] = {};
    ~DerivedKey() { WipeBytes(bytes, sizeof bytes); }
    const unsigned char* Cipher() const { return bytes; }
    // Bytes 32..63 key the HMAC check and the first 32, from Cipher, key the cipher, so one
    // derivation serves both.
    const unsigned char* Check() const { return bytes + 32; }
};

// The lanes of each Argon2 slice are independent: each runs on a thread of its own, so a file
// with two lanes opens in about half the time on two processors.
class LaneThreads {
public:
    // Joins any thread still running, even when DeriveKey returns before the library waited for
    // its jobs.
    ~LaneThreads() { WaitAll(this); }
    // libgcrypt gets this object as context and calls Dispatch for each job and WaitAll to join
    // them.
    gcry_kdf_thread_ops_t Ops() { return {this, &Dispatch, &WaitAll}; }

private:
    static int Dispatch(void* context, gcry_kdf_job_fn_t job, void* priv) {
        auto* self = static_cast<LaneThreads*>(context);
        try {
            self->threads_.emplace_back(job, priv);
        } catch (...) {
            job(priv);  // no thread to be had: the lane runs here
        }
        // Zero either way: a job that could not get a thread has already run to its end here.
        return 0;
    }
    static int WaitAll(void* context) {
        auto* self = static_cast<LaneThreads*>(context);
        for (std::thread& thread : self->threads_) thread.join();
        self->threads_.clear();
        return 0;
    }

    std::vector<std::thread> threads_;
};

bool DeriveKey(std::string_view password, const StrongHeader& header, DerivedKey& key) {
    // Parameters are checked again here, so values beyond the limits derive nothing, whether they
    // come from a file or a sealer.
    if (!LibraryReady() || !StrongParamsAccepted(header.params)) return false;
    // The order libgcrypt's Argon2 expects: output length, iterations, memory in KiB, lanes; 64
    // bytes come out.
    const unsigned long param[4] = {kStrongKeySize, header.params.iterations, header.params.memoryKiB,
                                    header.params.lanes};
    gcry_kdf_hd_t kdf = nullptr;
    // A zero-length password still needs a valid pointer.
    const char* pass = password.empty() ? "" : password.data();
    if (gcry_kdf_open(&kdf, GCRY_KDF_ARGON2, GCRY_KDF_ARGON2ID, param, 4, pass, password.size(), header.salt.data(),
                      header.salt.size(), nullptr, 0, nullptr, 0) != 0) {
        return false;
    }
    LaneThreads lanes;
    const gcry_kdf_thread_ops_t ops = lanes.Ops();
    // lanes outlives the computation, and the handle is closed whether compute or final succeeded
    // or not.
    const bool done = gcry_kdf_compute(kdf, &ops) == 0 && gcry_kdf_final(kdf, sizeof key.bytes, key.bytes) == 0;
    gcry_kdf_close(kdf);
    return done;
}

// The check over the header's first 68 bytes.
bool ComputeCheck(const DerivedKey& key, std::string_view header, unsigned char check[32]) {
    gcry_mac_hd_t mac = nullptr;
    // The caller must pass at least 68 bytes; OpenStrong's file has at least 116 and Begin's
    // header exactly 100.
    if (gcry_mac_open(&mac, GCRY_MAC_HMAC_SHA256, 0, nullptr) != 0) return false;
    size_t length = 32;
    const bool done = gcry_mac_setkey(mac, key.Check(), 32) == 0 &&
                      gcry_mac_write(mac, header.data(), kCheckedSize) == 0 &&
                      gcry_mac_read(mac, check, &length) == 0 && length == 32;
    gcry_mac_close(mac);
    return done;
}

gcry_cipher_hd_t OpenCipher(const DerivedKey& key, const StrongHeader& header, std::string_view headerBytes) {
    gcry_cipher_hd_t cipher = nullptr;
    if (gcry_cipher_open(&cipher, GCRY_CIPHER_CHACHA20, GCRY_CIPHER_MODE_POLY1305, 0) != 0) return nullptr;
    // In Poly1305 mode the associated data must come before any byte is enciphered or deciphered;
    // the 100 header bytes, check included, are bound into the tag.
    if (gcry_cipher_setkey(cipher, key.Cipher(), 32) != 0 ||
        gcry_cipher_setiv(cipher, header.nonce.data(), header.nonce.size()) != 0 ||
        gcry_cipher_authenticate(cipher, headerBytes.data(), kStrongHeaderSize) != 0) {
        // On any failure the handle is closed and null returned, so callers only ever hold a fully
        // keyed cipher.
        gcry_cipher_close(cipher);
        return nullptr;
    }
    return cipher;
}

}  // namespace

bool StrongParamsAccepted(const StrongParams& p) {
    // lanes is tested first, so 8 * lanes is at most 128 and cannot overflow; with 4 lanes at
    // least 32 KiB is needed.
    return p.lanes >= 1 && p.lanes <= kMaxLanes && p.iterations >= 1 && p.iterations <= kMaxIterations &&
           p.memoryKiB >= 8 * p.lanes && p.memoryKiB <= kMaxMemoryKiB;
}

StrongParams StrongParamsForSave(const StrongParams& fileParams) {
    StrongParams params;
    // A file with unreadable parameters gives the plain defaults.
    if (!StrongParamsAccepted(fileParams)) return params;
    // Each field is raised on its own: a file of 256 MiB, 2 iterations and 4 lanes saves with 256
    // MiB, 3 iterations and 4 lanes.
    params.memoryKiB = std::max(params.memoryKiB, fileParams.memoryKiB);
    params.iterations = std::max(params.iterations, fileParams.iterations);
    params.lanes = std::max(params.lanes, fileParams.lanes);
    return params;
}

StrongHeaderStatus ReadStrongHeader(std::string_view file, StrongHeader& header) {
    if (file.size() < kMagicSize || std::memcmp(file.data(), kMagic, kMagicSize) != 0) {
        return StrongHeaderStatus::NotStrong;
    }
    // What this program cannot read is said so even of a short file: a newer program's file is
    // not a damaged one.
    const auto* p = reinterpret_cast<const unsigned char*>(file.data());
    // Example: a 20-byte file with the mark and version 2 is Unsupported; with version 1 and
    // derivation 1 it is NotStrong.
    if (file.size() >= 12) {
        header.version = Read16(p + 8);
        header.derivation = Read16(p + 10);
        if (header.version != kVersion || header.derivation != kArgon2id) return StrongHeaderStatus::Unsupported;
    }
    if (file.size() >= 24) {
        header.params = {Read32(p + 12), Read32(p + 16), Read32(p + 20)};
        if (!StrongParamsAccepted(header.params)) return StrongHeaderStatus::Unsupported;
    }
    // At least 116 bytes: the header and the tag, even with nothing sealed between them.
    if (file.size() < kStrongHeaderSize + kStrongTagSize) return StrongHeaderStatus::NotStrong;
    std::memcpy(header.salt.data(), p + 24, header.salt.size());
    std::memcpy(header.nonce.data(), p + 56, header.nonce.size());
    std::memcpy(header.check.data(), p + 68, header.check.size());
    return StrongHeaderStatus::Valid;
}

std::string FormatStrongHeader(const StrongHeader& header) {
    // 8 + 2 + 2 + 12 + 32 + 12 + 32 bytes make the header's 100.
    std::string out(kMagic, kMagicSize);
    Put16(out, header.version);
    Put16(out, header.derivation);
    Put32(out, header.params.memoryKiB);
    Put32(out, header.params.iterations);
    Put32(out, header.params.lanes);
    out.append(reinterpret_cast<const char*>(header.salt.data()), header.salt.size());
    out.append(reinterpret_cast<const char*>(header.nonce.data()), header.nonce.size());
    out.append(reinterpret_cast<const char*>(header.check.data()), header.check.size());
    return out;
}

StrongOpenResult OpenStrong(std::string_view file, std::string_view password, SecretBuffer& plain,
                            StrongParams* params) {
    // Cleared first, so every result but Opened leaves plain empty.
    plain.Clear();
    StrongHeader header;
    switch (ReadStrongHeader(file, header)) {
        case StrongHeaderStatus::Valid:
            break;
        case StrongHeaderStatus::NotStrong:
            return StrongOpenResult::NotStrong;
        case StrongHeaderStatus::Unsupported:
            return StrongOpenResult::Unsupported;
    }
    DerivedKey key;
    unsigned char check[32];
    // The key and check come before any deciphering; a library failure here says nothing about the
    // password.
    if (!DeriveKey(password, header, key) || !ComputeCheck(key, file, check)) return StrongOpenResult::Failed;
    // The comparison takes the same time wherever the first difference is.
    unsigned char difference = 0;
    for (size_t i = 0; i < sizeof check; ++i) difference |= static_cast<unsigned char>(check[i] ^ header.check[i]);
    if (difference != 0) return StrongOpenResult::WrongPassword;

    gcry_cipher_hd_t cipher = OpenCipher(key, header, file);
    if (!cipher) return StrongOpenResult::Failed;
    // ReadStrongHeader guarantees at least 116 bytes, so this cannot wrap; a 116-byte file holds
    // no records and only its tag is checked.
    const size_t sealedSize = file.size() - kStrongHeaderSize - kStrongTagSize;
    plain.Resize(sealedSize);
    bool opened = true;
    // Deciphering zero bytes is skipped; the tag still covers the header.
    if (sealedSize > 0) {
        opened =
            gcry_cipher_decrypt(cipher, plain.Data(), sealedSize, file.data() + kStrongHeaderSize, sealedSize) == 0;
    }
    if (opened) {
        const gcry_error_t tag =
            gcry_cipher_checktag(cipher, file.data() + file.size() - kStrongTagSize, kStrongTagSize);
        gcry_cipher_close(cipher);
        // The deciphered bytes are wiped when the tag fails, so nothing unauthenticated reaches
        // the caller.
        if (tag != 0) {
            plain.Clear();
            // Only a checksum error means the bytes were changed; any other code is a library
            // failure.
            return gcry_err_code(tag) == GPG_ERR_CHECKSUM ? StrongOpenResult::Damaged : StrongOpenResult::Failed;
        }
    } else {
        gcry_cipher_close(cipher);
        plain.Clear();
        return StrongOpenResult::Failed;
    }
    // params is optional and written only on success.
    if (params) *params = header.params;
    return StrongOpenResult::Opened;
}

StrongSealer::StrongSealer() = default;

StrongSealer::~StrongSealer() {
    Close();
}

void StrongSealer::Close() {
    // Closing the handle wipes the key schedule it holds.
    if (cipher_) gcry_cipher_close(static_cast<gcry_cipher_hd_t>(cipher_));
    cipher_ = nullptr;
}

// Not libgcrypt's own generator: on Windows it gathers its seed from the registry's performance
// data, the disks and the network statistics, which takes seconds on some systems and can hang.
bool StrongSealer::Begin(std::string_view password, const StrongParams& params, ISecureRandom& random,
                         std::string& header) {
    if (!LibraryReady()) return false;
    std::array<uint8_t, kStrongSaltSize> salt;
    std::array<uint8_t, kStrongNonceSize> nonce;
    // On a generator failure the sealer is marked failed, so Seal and Finish then refuse.
    if (!random.Fill(salt.data(), salt.size()) || !random.Fill(nonce.data(), nonce.size())) {
        failed_ = true;
        return false;
    }
    return Begin(password, params, salt, nonce, header);
}

bool StrongSealer::Begin(std::string_view password, const StrongParams& params,
                         const std::array<uint8_t, kStrongSaltSize>& salt,
                         const std::array<uint8_t, kStrongNonceSize>& nonce, std::string& header) {
    Close();
    // Failed until the cipher is ready: any early return below leaves Seal and Finish refusing.
    failed_ = true;
    StrongHeader fields;
    fields.params = params;
    fields.salt = salt;
    fields.nonce = nonce;
    DerivedKey key;
    if (!DeriveKey(password, fields, key)) return false;
    // Formatted twice. The first pass, with a zero check, gives the 68 bytes the HMAC covers. The
    // second carries the check, and those 100 bytes become the associated data.
    header = FormatStrongHeader(fields);
    if (!ComputeCheck(key, header, fields.check.data())) return false;
    header = FormatStrongHeader(fields);
    cipher_ = OpenCipher(key, fields, header);
    failed_ = cipher_ == nullptr;
    return !failed_;
}

bool StrongSealer::Seal(std::string_view plain, std::string& out) {
    // out takes plain's size even on failure; an empty piece succeeds without touching the cipher.
    out.resize(plain.size());
    if (failed_ || !cipher_) return false;
    if (plain.empty()) return true;
    failed_ = gcry_cipher_encrypt(static_cast<gcry_cipher_hd_t>(cipher_), out.data(), out.size(), plain.data(),
                                  plain.size()) != 0;
    return !failed_;
}

bool StrongSealer::Finish(std::string& tag) {
    // The tag stays sixteen zero bytes unless gettag succeeds.
    tag.assign(kStrongTagSize, '\0');
    if (failed_ || !cipher_) return false;
    failed_ = gcry_cipher_gettag(static_cast<gcry_cipher_hd_t>(cipher_), tag.data(), tag.size()) != 0;
    // Closed after the tag, so a later Seal or Finish returns false until Begin is called again.
    Close();
    return !failed_;
}

bool SealStrong(std::string_view plain, std::string_view password, const StrongParams& params, ISecureRandom& random,
                std::string& file) {
    StrongSealer sealer;
    std::string sealed, tag;
    // file receives the header from Begin; the sealed bytes and the tag are appended after it.
    if (!sealer.Begin(password, params, random, file) || !sealer.Seal(plain, sealed) || !sealer.Finish(tag)) return false;
    file.append(sealed).append(tag);
    return true;
}

bool IsStrongFileName(std::string_view fileName) {
    constexpr std::string_view kExtension = ".tvdx";
    // Guards the substr below; a name shorter than five bytes is never a strong file name.
    if (fileName.size() < kExtension.size()) return false;
    const std::string_view end = fileName.substr(fileName.size() - kExtension.size());
    // Only the name's ASCII capitals are lowered, so "DATA.TvDx" matches, while other bytes
    // compare as they are.
    return std::equal(end.begin(), end.end(), kExtension.begin(), [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
    });
}

}  // namespace torvane
