/*
 * Splits comma-separated text into records of string fields in one pass and notes the file line
 * each record begins on. CsvLine writes the reverse, one fully quoted record at a time.
 */
#include "exchange/csv_reader.h"

namespace torvane::exchange {

// A quote inside an unquoted field, and text after a closing quote, are taken as they stand,
// as spreadsheet programs read them; only a quote that never closes is an error, since it
// swallows the rest of the file (a truncated export).
CsvResult ReadCsv(std::string_view text, size_t maxRecord) {
    CsvResult result;
    size_t i = 0;
    long long line = 1;
    const size_t n = text.size();
    while (i < n) {
        CsvRecord record;
        record.line = line;
        const size_t recordStart = i;
        bool ended = false;
        while (!ended) {
            std::string field;
            // A field counts as quoted only when its first character is a quote. Doubled quotes
            // inside give one quote, so "a""b" reads as a"b.
            if (i < n && text[i] == '"') {
                ++i;
                bool closed = false;
                while (i < n) {
                    const char c = text[i];
                    if (c == '"') {
                        if (i + 1 < n && text[i + 1] == '"') {
                            field.push_back('"');
                            i += 2;
                            continue;
                        }
                        ++i;
                        closed = true;
                        break;
                    }
                    // A line break inside a quoted field still advances the line count. CR LF
                    // counts once, at its LF, and a lone CR counts by itself.
                    if (c == '\n' || (c == '\r' && (i + 1 >= n || text[i + 1] != '\n'))) ++line;
                    field.push_back(c);
                    ++i;
                    // Length is measured from the record's first byte. The too-long check comes
                    // before the unclosed check, so this break is reported as RecordTooLong.
                    if (i - recordStart > maxRecord) break;
                }
                if (i - recordStart > maxRecord) {
                    result.problem = CsvResult::RecordTooLong;
                    result.problemLine = record.line;
                    return result;
                }
                if (!closed) {
                    result.problem = CsvResult::UnclosedQuote;
                    result.problemLine = record.line;
                    return result;
                }
            }
            // Text after a closing quote is appended to the same field, so "ab"c gives abc.
            while (i < n && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
                field.push_back(text[i]);
                ++i;
                if (i - recordStart > maxRecord) {
                    result.problem = CsvResult::RecordTooLong;
                    result.problemLine = record.line;
                    return result;
                }
            }
            record.fields.push_back(std::move(field));
            if (i >= n) {
                ended = true;
            } else if (text[i] == ',') {
                ++i;
            } else {
                // CR LF is taken as one line end; a lone CR or a lone LF also ends the record.
                if (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
                ++i;
                ++line;
                ended = true;
            }
        }
        // Only a record with a single empty field is an empty line. A line holding just "," gives
        // two empty fields and is kept.
        const bool blank = record.fields.size() == 1 && record.fields[0].empty();
        if (!blank) result.records.push_back(std::move(record));
    }
    return result;
}

std::string CsvLine(const std::vector<std::string>& fields) {
    std::string line;
    for (size_t f = 0; f < fields.size(); ++f) {
        if (f) line.push_back(',');
        line.push_back('"');
        for (const char c : fields[f]) {
            // Each quote is doubled, so a"b is written as "a""b".
            if (c == '"') line.push_back('"');
            line.push_back(c);
        }
        line.push_back('"');
    }
    return line;
}

}  // namespace torvane::exchange
