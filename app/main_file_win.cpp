// The main window's data-file commands and the money summary: the catalogue decides, the
// window chooses files and keeps the dialogs' folders.
#include <windows.h>

#include <optional>
#include <string>

#include "app/main_form_win.h"
#include "app/money_summary.h"
#include "store/sjis.h"
#include "win/exceptions_win.h"
#include "win/file_dialog.h"
#include "win/message_box.h"

namespace torvane {

namespace {

// The folder of a path, ending in "\"; a "\" that is the second byte of a double-byte
// character is no separator.
std::string FolderOf(const std::string& path) {
    size_t end = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        if (IsLeadByte(path[i])) {
            ++i;
        } else if (path[i] == '\\' || path[i] == '/' || path[i] == ':') {
            end = i + 1;
        }
    }
    return path.substr(0, end);
}

win::FileDialogOptions DataFileDialog(bool withAllFiles, const std::string& initialDir) {
    win::FileDialogOptions options;
    options.filters = {{L"Torvaneファイル(*.tvd)", L"*.tvd"},
                       {L"Torvane 強力暗号化ファイル(*.tvdx)", L"*.tvdx"},
                       {L"CSVファイル", L"*.csv"}};
    if (withAllFiles) options.filters.push_back({L"全て", L"*.*"});
    options.defaultExt = L"tvd";
    options.initialDir = initialDir;
    // The catalogue asks before it replaces another file.
    options.askToReplace = false;
    return options;
}

}  // namespace

// The commands below are ignored while a load, a save or a prompt runs (they come from the
// tray menu or another window then); a file chosen while a close was asked for is not opened
// or written: the window closes next. A failure the catalogue did not expect (memory) has
// shown its message; the window then shows whatever the list holds.
void TMainForm::Open1Click() {
    if (Busy()) return;
    std::optional<std::string> chosen;
    {
        ModalScope choosing(*this);
        chosen = win::ShowOpenDialog(Handle(), DataFileDialog(true, openDialogDir_));
    }
    if (chosen && !close_.Pending()) OpenDataFile(*chosen);
}

void TMainForm::OpenDataFile(const std::string& fileName) {
    if (Busy() || !catalogue_) return;
    win::Guarded(Handle(), [&] { catalogue_->Open(fileName); });
    if (fileOps_.FileExists(catalogue_->FileName())) params_.OpenDir = FolderOf(catalogue_->FileName());
}

void TMainForm::N_ReloadClick() {
    if (Busy() || !catalogue_) return;
    win::Guarded(Handle(), [this] { catalogue_->Reload(); });
}

void TMainForm::SaveBtnClick() {
    if (Busy()) return;
    SaveDataFile(CurrentFile());
}

void TMainForm::SaveAs2Click() {
    if (Busy() || !catalogue_) return;
    std::optional<std::string> chosen;
    {
        ModalScope choosing(*this);
        chosen = win::ShowSaveDialog(Handle(), DataFileDialog(false, saveDialogDir_));
    }
    if (!chosen || close_.Pending()) return;
    params_.SaveDir = FolderOf(*chosen);
    win::Guarded(Handle(), [&] { catalogue_->SaveAs(*chosen); });
}

bool TMainForm::SaveDataFile(const std::string& fileName) {
    bool saved = false;
    if (catalogue_) win::Guarded(Handle(), [&] { saved = catalogue_->SaveTo(fileName); });
    return saved;
}

void TMainForm::LoadDataFile() {
    if (!catalogue_) return;
    win::Guarded(Handle(), [this] { catalogue_->Load(); });
    if (fileOps_.FileExists(catalogue_->FileName())) params_.OpenDir = FolderOf(catalogue_->FileName());
}

void TMainForm::CheckFileOutside() {
    if (!catalogue_ || Busy()) return;
    win::Guarded(Handle(), [this] { catalogue_->CheckOutside(); });
}

void TMainForm::N_MoneyClick() {
    if (!passList_ || Busy()) return;
    MoneySummary summary;
    for (int i = 0; i < passList_->Count(); ++i) summary.Add(passList_->Item(i));
    ModalScope showing(*this);
    win::ShowInformation(Handle(), MoneySummaryText(summary));
}

}  // namespace torvane
