#pragma once
// Writing the catalogue for another program: KeePassXC's CSV (which KeePass, KeePassXC,
// Bitwarden and the browsers read) or Bitwarden's unencrypted JSON, UTF-8, every record field
// kept and folders as groups. The file holds the passwords in plain text.
#include <string>

#include "exchange/formats.h"
#include "exchange/sjis_codec.h"
#include "store/pass_list.h"
#include "store/platform.h"

namespace torvane::exchange {

// The formats an export writes: KeePassXC and Bitwarden.
inline bool CanExport(Format format) {
    return format == Format::KeePassXC || format == Format::Bitwarden;
}

struct ExportProblem {
    int item = -1;      // the record whose text is not Shift_JIS
    std::string field;  // its field
    std::string error;  // the platform's text, for a file that could not be written
};

// The export's UTF-8 text; false (with the record and field) when a record's text does not
// convert.
bool ExportText(const TPassList& list, Format format, const ISjisCodec& codec, std::string& text,
                ExportProblem& problem);
// ExportText written to path, which is replaced only once the whole file is written.
bool WriteExport(const TPassList& list, Format format, const ISjisCodec& codec, IFileOps& fileOps,
                 const std::string& path, ExportProblem& problem);

}  // namespace torvane::exchange
