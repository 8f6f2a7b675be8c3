/*
 * Runs the File menu's import and export. ImportClick and ExportClick each show a file dialog
 * inside a ModalScope, then check Busy again before handing the chosen name to ImportFile or
 * ExportFile. ImportFile reads the export under a wait cursor and may ask about characters it
 * cannot store. It then adds the candidates to the record list, rebuilds the view through
 * ShowImported and reports a summary. ExportFile asks first, writes under a wait cursor and
 * reports either the problem or the count written.
 */
#include <windows.h>

#include <cctype>
#include <optional>

#include "app/busy_scope_win.h"
#include "app/exchange_messages.h"
#include "app/main_form_win.h"
#include "exchange/export.h"
#include "exchange/import.h"
#include "win/file_dialog.h"
#include "win/message_box.h"
#include "win/platform_win.h"

namespace torvane {

namespace {

using exchange::Format;

// Records that bring no folder of their own land here, together and easy to find.
constexpr char kImportFolder[] = "インポート";

// The dialog's file types, in order; the first and the last let the file tell its format.
const Format kImportTypes[] = {Format::Auto,      Format::Chrome,   Format::Firefox,   Format::Safari,
                               Format::KeePassXC, Format::KeePass2, Format::Bitwarden, Format::Auto};

// Converts in two passes: the first call, given no buffer, returns the length in UTF-16 units, and
// the second fills a string of that size. A failed conversion gives length 0 and an empty result.
std::wstring FromUtf8(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int size = static_cast<int>(utf8.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}

// Shows the UTF-8 text in a message box and returns the button the user pressed.
int Box(HWND owner, win::BoxType type, const std::string& utf8, UINT buttons = MB_OK) {
    return win::ShowMessageBox(owner, type, FromUtf8(utf8), buttons);
}

// Compares the end of the name case-insensitively, but only the name's characters are lowered, so
// ext must be lowercase: "Data.JSON" ends with ".json", while ".JSON" would match nothing.
bool EndsWith(const std::string& name, const char* ext) {
    const std::string e(ext);
    if (name.size() < e.size()) return false;
    for (size_t i = 0; i < e.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(name[name.size() - e.size() + i])) != e[i]) return false;
    }
    return true;
}

}  // namespace

void MainExchange::ImportClick() {
    if (form_.Busy() || !form_.PassList()) return;
    win::FileDialogOptions options;
    options.filters = {{L"エクスポートファイル (*.csv;*.json)", L"*.csv;*.json"},
                       {L"Chrome/Edge CSV (*.csv)", L"*.csv"},
                       {L"Firefox CSV (*.csv)", L"*.csv"},
                       {L"Safari CSV (*.csv)", L"*.csv"},
                       {L"KeePassXC CSV (*.csv)", L"*.csv"},
                       {L"KeePass 2 CSV (*.csv)", L"*.csv"},
                       {L"Bitwarden JSON (*.json)", L"*.json"},
                       {L"全て", L"*.*"}};
    // The dialog reports the chosen type as a 1-based index and starts on the first one.
    int filter = 1;
    options.chosenFilter = &filter;
    std::optional<std::string> chosen;
    {
        TMainForm::ModalScope choosing(form_);
        chosen = win::ShowOpenDialog(form_.Handle(), options);
    }
    if (!chosen || form_.Busy()) return;
    // Maps 1 to 8 onto kImportTypes 0 to 7, with anything else falling back to Auto. For example,
    // Bitwarden JSON is filter 7, index 6.
    const int index = filter >= 1 && filter <= 8 ? filter - 1 : 0;
    ImportFile(*chosen, kImportTypes[index]);
}

void MainExchange::ImportFile(const std::string& fileName, Format format) {
    TPassList* list = form_.PassList();
    if (!list || form_.Busy()) return;
    const HWND owner = form_.Handle();
    const exchange::ISjisCodec& codec = exchange::PlatformSjisCodec();
    win::WinFileOps fileOps;
    exchange::ImportOptions options;
    options.format = format;
    options.defaultFolder = kImportFolder;
    exchange::ParsedExport parsed;
    {
        // The wait cursor covers only the reading; the boxes below show the normal cursor.
        WaitCursor wait;
        parsed = exchange::ReadExport(fileOps, fileName, options, codec);
    }
    // Held until the function returns, so every message box below runs inside the modal scope.
    TMainForm::ModalScope asking(form_);
    if (parsed.error.kind != exchange::ImportError::None) {
        Box(owner, win::BoxType::Error, ImportErrorMessage(fileName, parsed.error, format, codec));
        return;
    }
    // Replace is used when no candidate holds an unstorable character, so the question is asked
    // only when needed.
    exchange::UnstorablePolicy policy = exchange::UnstorablePolicy::Replace;
    if (exchange::CountUnstorable(parsed.candidates) > 0) {
        const int answer = Box(owner, win::BoxType::Confirmation, UnstorableQuestion(parsed, codec), MB_YESNOCANCEL);
        // Cancel, or closing the box, returns before anything is added.
        if (answer != IDYES && answer != IDNO) return;
        policy = answer == IDYES ? exchange::UnstorablePolicy::Replace : exchange::UnstorablePolicy::Skip;
    }
    const exchange::ImportSummary summary = exchange::AddCandidates(*list, parsed.candidates, policy);
    std::string folder;
    // With no records added, folder stays empty and the view is not rebuilt.
    if (!summary.records.empty()) {
        folder = summary.records.front().Path;
        form_.ShowImported(folder, summary.records.front());
    }
    Box(owner, win::BoxType::Information, ImportSummaryMessage(summary, folder, codec));
}

void MainExchange::ExportClick() {
    if (form_.Busy() || !form_.PassList()) return;
    win::FileDialogOptions options;
    options.filters = {{L"KeePassXC CSV (*.csv)", L"*.csv"}, {L"Bitwarden JSON (*.json)", L"*.json"}};
    options.defaultExt = L"csv";
    int filter = 1;
    options.chosenFilter = &filter;
    std::optional<std::string> chosen;
    {
        TMainForm::ModalScope choosing(form_);
        chosen = win::ShowSaveDialog(form_.Handle(), options);
    }
    if (!chosen || form_.Busy()) return;
    // A name ending in one of the formats' extensions says which; otherwise the type chosen does.
    Format format = filter == 2 ? Format::Bitwarden : Format::KeePassXC;
    // For example, with the Bitwarden type chosen (filter 2), "pw.csv" is written as KeePassXC and
    // "pw.txt" as Bitwarden.
    if (EndsWith(*chosen, ".json")) format = Format::Bitwarden;
    if (EndsWith(*chosen, ".csv")) format = Format::KeePassXC;
    ExportFile(*chosen, format);
}

void MainExchange::ExportFile(const std::string& fileName, Format format) {
    const TPassList* list = form_.PassList();
    if (!list || form_.Busy()) return;
    const HWND owner = form_.Handle();
    const exchange::ISjisCodec& codec = exchange::PlatformSjisCodec();
    TMainForm::ModalScope asking(form_);
    // Only Yes continues; No or closing the box writes nothing.
    if (Box(owner, win::BoxType::Warning, ExportQuestion(fileName, codec), MB_YESNO) != IDYES) return;
    win::WinFileOps fileOps;
    exchange::ExportProblem problem;
    bool written = false;
    {
        WaitCursor wait;
        written = exchange::WriteExport(*list, format, codec, fileOps, fileName, problem);
    }
    if (!written) {
        Box(owner, win::BoxType::Error, ExportProblemMessage(fileName, problem, *list, codec));
        return;
    }
    Box(owner, win::BoxType::Information, ExportDoneMessage(fileName, list->Count(), format, codec));
}

// The rows point into the record list, which the import sorted: everything is built again, as
// after a load, and the first record that came in is selected in its folder.
void TMainForm::ShowImported(const std::string& folder, const TPassItem& record) {
    TCatalogue* catalogue = files_.Catalogue();
    // Without a catalogue the view is left as it is.
    if (!catalogue) return;
    WaitCursor wait;
    catalogue->MarkChanged();
    // Rows let go of the records before ShowRecords builds them again, so none is left pointing at
    // the sorted list.
    files_.View().LetGoOfRecords();
    files_.View().ShowRecords(CataloguePlace{folder, record});
}

}  // namespace torvane
