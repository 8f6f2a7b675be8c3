#pragma once
// The files of other programs that a catalogue is imported from and exported to.
#include <string>
#include <string_view>

namespace torvane::exchange {

enum class Format {
    Auto,       // told by the file itself: JSON, or the CSV's header
    Chrome,     // Chrome and Edge: name,url,username,password,note
    Firefox,    // url,username,password,httpRealm,formActionOrigin,guid,timeCreated,...
    Safari,     // Title,URL,Username,Password,Notes,OTPAuth
    KeePassXC,  // "Group","Title","Username","Password","URL","Notes","TOTP","Icon","Last Modified","Created"
    KeePass2,   // "Account","Login Name","Password","Web Site","Comments"
    Bitwarden,  // unencrypted JSON export
};

// The names the command line takes: chrome, firefox, safari, keepassxc-csv, keepass-csv,
// bitwarden-json. False for another name.
bool FormatFromName(std::string_view name, Format& format);
const char* FormatName(Format format);
// For messages: "Chrome/Edge CSV", "Bitwarden JSON".
const char* FormatTitle(Format format);
// A JSON file counts its records as items, a CSV file by the lines they begin on.
inline bool IsJson(Format format) {
    return format == Format::Bitwarden;
}

}  // namespace torvane::exchange
