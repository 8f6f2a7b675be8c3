#pragma once
// RFC 4180 comma-separated text as password managers and browsers export it: fields separated
// by ",", records by CR LF or LF, a field in double quotes may hold commas, line breaks and
// doubled quotes.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace torvane::exchange {

struct CsvRecord {
    long long line = 0;  // the file line the record begins on, from 1
    std::vector<std::string> fields;
};

struct CsvResult {
    std::vector<CsvRecord> records;  // lines that hold nothing at all are left out
    // A problem stops the reading: the records before it are kept, for the caller to drop.
    enum Problem { None, UnclosedQuote, RecordTooLong } problem = None;
    long long problemLine = 0;
};

// The longest record a file may hold: an export's record is a few hundred bytes, so a longer one
// is a broken or foreign file and is refused before it takes memory.
constexpr size_t kMaxCsvRecord = 1024 * 1024;

CsvResult ReadCsv(std::string_view text, size_t maxRecord = kMaxCsvRecord);

// One record's line, every field quoted, without its line end.
std::string CsvLine(const std::vector<std::string>& fields);

}  // namespace torvane::exchange
