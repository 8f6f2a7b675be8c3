#pragma once
// Files of other programs hold UTF-8; records hold Shift_JIS (code page 932). The conversion
// belongs to the platform: Windows converts through its own code page 932 table, the native
// builds through iconv's CP932, which follows the same table.
#include <string>
#include <string_view>

namespace torvane::exchange {

class ISjisCodec {
public:
    virtual ~ISjisCodec() = default;
    // Appends the Shift_JIS form of UTF-8 text; false (out unchanged) when a character has no
    // Shift_JIS form that reads back as the same character, or the text is not UTF-8.
    virtual bool ToSjis(std::string_view utf8, std::string& out) const = 0;
    // Appends the UTF-8 form of Shift_JIS text; false (out unchanged) for bytes that are not
    // Shift_JIS text.
    virtual bool ToUtf8(std::string_view sjis, std::string& out) const = 0;
};

// The platform's codec (exchange/sjis_codec_posix.cpp or exchange/sjis_codec_win.cpp); the
// portable code takes it from its caller.
const ISjisCodec& PlatformSjisCodec();

}  // namespace torvane::exchange
