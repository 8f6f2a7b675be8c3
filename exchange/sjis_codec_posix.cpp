#include <iconv.h>

#include <algorithm>

#include "exchange/sjis_codec.h"

namespace torvane::exchange {
namespace {

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Iconv() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    bool Convert(std::string_view in, std::string& out) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) return false;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        const size_t start = out.size();
        out.resize(start + in.size() * 3 + 4);  // either way a character grows at most threefold
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        char* dst = out.data() + start;
        size_t dstLeft = out.size() - start;
        if (iconv(cd_, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1) || srcLeft != 0) {
            out.resize(start);
            return false;
        }
        out.resize(out.size() - dstLeft);
        return true;
    }

private:
    iconv_t cd_;
};

class PosixSjisCodec : public ISjisCodec {
public:
    // iconv maps a few characters one way only (U+301C WAVE DASH to the full-width tilde's
    // bytes, say); Windows refuses those, so a character counts as storable only when its
    // bytes read back as the very same character.
    bool ToSjis(std::string_view utf8, std::string& out) const override {
        if (IsAscii(utf8)) {
            out.append(utf8);
            return true;
        }
        thread_local Iconv to("CP932", "UTF-8");
        const size_t start = out.size();
        if (!to.Convert(utf8, out)) return false;
        std::string back;
        if (!ToUtf8(std::string_view(out).substr(start), back) || back != utf8) {
            out.resize(start);
            return false;
        }
        return true;
    }

    bool ToUtf8(std::string_view sjis, std::string& out) const override {
        if (IsAscii(sjis)) {
            out.append(sjis);
            return true;
        }
        thread_local Iconv from("UTF-8", "CP932");
        return from.Convert(sjis, out);
    }
};

}  // namespace

const ISjisCodec& PlatformSjisCodec() {
    static const PosixSjisCodec codec;
    return codec;
}

}  // namespace torvane::exchange
