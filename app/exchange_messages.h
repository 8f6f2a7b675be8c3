#pragma once
// What the program says about an import or an export, in UTF-8: the texts name characters that
// Shift_JIS cannot hold (the very reason for a message), so the window shows them through
// Unicode. Fixed texts are written in Shift_JIS like all of the program's text and converted.
#include <string>

#include "exchange/export.h"
#include "exchange/import.h"

namespace torvane {

// At most this many records and fields are listed in the question; the rest are counted.
constexpr int kListedUnstorable = 12;

// fileName: Shift_JIS.
std::string ImportErrorMessage(const std::string& fileName, const exchange::ImportError& error, exchange::Format asked,
                               const exchange::ISjisCodec& codec);
// The question before an import of records with unstorable characters: はい replaces them with
// the marker, いいえ leaves those records out, キャンセル imports nothing.
std::string UnstorableQuestion(const exchange::ParsedExport& parsed, const exchange::ISjisCodec& codec);
// The one message after an import: how many came in, how many were left out and why. folder:
// the folder shown (Shift_JIS), empty for none.
std::string ImportSummaryMessage(const exchange::ImportSummary& summary, const std::string& folder,
                                 const exchange::ISjisCodec& codec);

// Asked before an export is written.
std::string ExportQuestion(const std::string& fileName, const exchange::ISjisCodec& codec);
std::string ExportProblemMessage(const std::string& fileName, const exchange::ExportProblem& problem,
                                 const TPassList& list, const exchange::ISjisCodec& codec);
std::string ExportDoneMessage(const std::string& fileName, int count, exchange::Format format,
                              const exchange::ISjisCodec& codec);

}  // namespace torvane
