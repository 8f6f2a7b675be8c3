/*
 * Builds the UTF-8 texts shown before and after an import or an export. Fixed Shift_JIS texts and
 * file names pass through U with the given codec, numbers through N, and text taken from the
 * exported file through Shown. Where and Cause compose the position and reason parts, which the
 * public builders join with CRLF line breaks.
 */
#include "app/exchange_messages.h"

namespace torvane {
namespace {

using exchange::ImportError;

// Shift_JIS text (a literal or a file name) as UTF-8; bytes that are no text show as "?".
std::string U(const exchange::ISjisCodec& codec, const std::string& sjis) {
    std::string utf8;
    if (codec.ToUtf8(sjis, utf8)) return utf8;
    std::string shown;
    // When the codec cannot convert, ASCII bytes stay and every other byte becomes one '?', so a
    // double-byte character shows as two.
    for (const char c : sjis) shown.push_back(static_cast<unsigned char>(c) < 0x80 ? c : '?');
    return shown;
}

std::string N(long long n) {
    return std::to_string(n);
}

// Text from the export file in a message: control characters as blanks.
std::string Shown(const std::string& utf8) {
    std::string shown = utf8;
    for (char& c : shown) {
        // Line breaks and tabs are blanked too, so a quoted line from the file cannot split the
        // message's lines.
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
    }
    return shown;
}

std::string Where(const exchange::ISjisCodec& codec, exchange::Format format, long long number) {
    // JSON formats count items and the others count lines, with the number placed before or after
    // its word accordingly.
    return exchange::IsJson(format) ? U(codec, "項目 ") + N(number) : N(number) + U(codec, " 行目");
}

std::string Cause(const ImportError& error, exchange::Format asked, const exchange::ISjisCodec& codec) {
    switch (error.kind) {
        case ImportError::None:
            return {};
        case ImportError::CannotRead:
            return U(codec, "ファイルを読み込めません: ") + U(codec, error.detail);
        case ImportError::TooLarge:
            return U(codec, "ファイルが大きすぎます (16 MB まで)");
        case ImportError::Empty:
            return U(codec, "ファイルが空です");
        case ImportError::NotUtf8:
            return N(error.where) + U(codec, " 行目が UTF-8 の文字ではありません。UTF-8 で保存し直してください");
        case ImportError::UnknownHeader:
            return U(codec, "対応していない形式です (1 行目: ") + Shown(error.detail) + ")";
        case ImportError::WrongFormat:
            return std::string(exchange::FormatTitle(asked)) + U(codec, " のファイルではありません (") + error.detail +
                   U(codec, " のようです)");
        case ImportError::UnclosedQuote:
            return N(error.where) + U(codec, " 行目から始まる \" が閉じていません (ファイルが途中で切れています)");
        case ImportError::RecordTooLong:
            return N(error.where) + U(codec, " 行目の項目が 1 MB を超えています");
        case ImportError::FieldCount:
            return N(error.where) + U(codec, " 行目の列の数が見出しと合いません (") + error.detail + ")";
        case ImportError::BadJson:
        case ImportError::TooDeep:
            return U(codec, "JSON として読めません (ファイルが途中で切れている可能性があります)");
        case ImportError::Encrypted:
            return U(codec,
                     "暗号化された Bitwarden のエクスポートは読み込めません。暗号化なしの JSON で"
                     "エクスポートし直してください");
        case ImportError::NotBitwarden:
            return U(codec, "Bitwarden のエクスポートではありません (\"items\" がありません)");
        case ImportError::BadItem:
            // Worded as an item whatever format was asked for.
            return Where(codec, exchange::Format::Bitwarden, error.where) + U(codec, " が読めません");
    }
    // Reached only by a kind value the switch does not list.
    return {};
}

}  // namespace

std::string ImportErrorMessage(const std::string& fileName, const ImportError& error, exchange::Format asked,
                               const exchange::ISjisCodec& codec) {
    // Three lines: the file name, the cause, and a closing line.
    return U(codec, fileName) + "\r\n" + Cause(error, asked, codec) + "\r\n" + U(codec, "何もインポートしていません。");
}

std::string UnstorableQuestion(const exchange::ParsedExport& parsed, const exchange::ISjisCodec& codec) {
    // This counts records while the loop below counts fields, so a record with two bad fields adds
    // one here and two lines there.
    const int records = exchange::CountUnstorable(parsed.candidates);
    std::string text = N(records) + U(codec, " 件の項目に、保存できない (Shift_JIS にない) 文字があります:\r\n");
    int listed = 0;
    int more = 0;
    for (const exchange::Candidate& c : parsed.candidates) {
        for (const exchange::UnstorableField& f : c.unstorable) {
            // listed grows with every field, so past the limit each field adds to more: 15 fields
            // list 12 and count 3.
            if (listed++ >= kListedUnstorable) {
                ++more;
                continue;
            }
            // The record's name comes from the file and only has its control characters blanked;
            // the field and its characters are appended as given.
            text += "  " + Where(codec, parsed.format, c.number) + " \"" + Shown(c.name) + "\" " + f.field + ": " +
                    f.characters + "\r\n";
        }
    }
    if (more) text += U(codec, "  ほか ") + N(more) + U(codec, " か所\r\n");
    text += U(codec,
              "\r\nはい: その文字を \x81\xAC に置き換えてインポートします\r\n"
              "いいえ: これらの項目をインポートしません\r\n"
              "キャンセル: 何もインポートしません");
    return text;
}

std::string ImportSummaryMessage(const exchange::ImportSummary& summary, const std::string& folder,
                                 const exchange::ISjisCodec& codec) {
    std::string text = N(summary.added) + U(codec, " 件の項目をインポートしました。");
    if (summary.renamed) {
        text += "\r\n" + U(codec, "(うち ") + N(summary.renamed) +
                U(codec, " 件は同じ名前の項目があるため、タイトルに番号を付けました)");
    }
    // Renamed records were added, so they are not counted as skipped.
    const int skipped = summary.duplicates + summary.unstorable;
    if (skipped) {
        text += "\r\n\r\n" + N(skipped) + U(codec, " 件はインポートしませんでした:");
        if (summary.duplicates)
            text += "\r\n  " + U(codec, "登録済みの項目と同じ: ") + N(summary.duplicates) + U(codec, " 件");
        if (summary.unstorable) {
            text += "\r\n  " + U(codec, "保存できない文字を含む: ") + N(summary.unstorable) + U(codec, " 件");
        }
    }
    // The folder is named only when something was added to it.
    if (!folder.empty() && summary.added) text += "\r\n\r\n" + U(codec, "フォルダ: ") + U(codec, folder);
    if (summary.added) text += "\r\n" + U(codec, "保存するまでファイルには書き込まれません。");
    return text;
}

std::string ExportQuestion(const std::string& fileName, const exchange::ISjisCodec& codec) {
    return U(codec, fileName) + "\r\n" +
           U(codec,
             "エクスポートしたファイルには、パスワードなどがすべて暗号化されずに (平文で) 書き込まれます。\r\n"
             "書き出しますか？");
}

std::string ExportProblemMessage(const std::string& fileName, const exchange::ExportProblem& problem,
                                 const TPassList& list, const exchange::ISjisCodec& codec) {
    std::string text = U(codec, fileName) + "\r\n";
    // A valid item index names the record and field with unreadable data; otherwise the message
    // gives the write error's text.
    if (problem.item >= 0 && list.IsValidIndex(problem.item)) {
        text += U(codec, "項目 \"") + U(codec, list.Item(problem.item).Title) + "\" (" + problem.field +
                U(codec, ") に文字として読めないデータがあります。");
    } else {
        text += U(codec, "書き込めません: ") + U(codec, problem.error);
    }
    return text + "\r\n" + U(codec, "何も書き出していません。");
}

std::string ExportDoneMessage(const std::string& fileName, int count, exchange::Format format,
                              const exchange::ISjisCodec& codec) {
    return U(codec, fileName) + "\r\n" + N(count) + U(codec, " 件の項目を ") + exchange::FormatTitle(format) +
           U(codec, " で書き出しました。");
}

}  // namespace torvane
