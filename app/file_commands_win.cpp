#include "app/file_commands_win.h"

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

void FileCommands::Start(const std::string& fileName) {
    TInitParam& params = form_.params_;
    catalogue_ = std::make_unique<TCatalogue>(form_.prompts_, form_.collator_, form_.fileOps_, view_, params.Password);
    catalogue_->SetFileName(fileName);
    openDialogDir_ = params.OpenDir;
    saveDialogDir_ = params.SaveDir;
}

template <typename Call>
void FileCommands::Guarded(Call call) {
    if (catalogue_) win::Guarded(form_.Handle(), call);
}

void FileCommands::RememberOpenFolder() {
    if (catalogue_ && form_.fileOps_.FileExists(catalogue_->FileName())) {
        form_.params_.OpenDir = FolderOf(catalogue_->FileName());
    }
}

// The commands below are ignored while a load, a save or a prompt runs (they come from the
// tray menu or another window then); a file chosen while a close was asked for is not opened
// or written: the window closes next. A failure the catalogue did not expect (memory) has
// shown its message; the window then shows whatever the list holds.
void FileCommands::Open1Click() {
    if (form_.Busy()) return;
    std::optional<std::string> chosen;
    {
        TMainForm::ModalScope choosing(form_);
        chosen = win::ShowOpenDialog(form_.Handle(), DataFileDialog(true, openDialogDir_));
    }
    if (chosen && !form_.close_.Pending()) OpenDataFile(*chosen);
}

void FileCommands::OpenDataFile(const std::string& fileName) {
    if (form_.Busy()) return;
    Guarded([&] { catalogue_->Open(fileName); });
    RememberOpenFolder();
}

void FileCommands::N_ReloadClick() {
    if (form_.Busy()) return;
    Guarded([this] { catalogue_->Reload(); });
}

void FileCommands::SaveBtnClick() {
    if (form_.Busy()) return;
    SaveDataFile(CurrentFile());
}

void FileCommands::SaveAs2Click() {
    if (form_.Busy() || !catalogue_) return;
    std::optional<std::string> chosen;
    {
        TMainForm::ModalScope choosing(form_);
        chosen = win::ShowSaveDialog(form_.Handle(), DataFileDialog(false, saveDialogDir_));
    }
    if (!chosen || form_.close_.Pending()) return;
    form_.params_.SaveDir = FolderOf(*chosen);
    Guarded([&] { catalogue_->SaveAs(*chosen); });
}

bool FileCommands::SaveDataFile(const std::string& fileName) {
    bool saved = false;
    Guarded([&] { saved = catalogue_->SaveTo(fileName); });
    return saved;
}

void FileCommands::LoadDataFile() {
    Guarded([this] { catalogue_->Load(); });
    RememberOpenFolder();
}

void FileCommands::CheckFileOutside() {
    if (form_.Busy()) return;
    Guarded([this] { catalogue_->CheckOutside(); });
}

void FileCommands::N_MoneyClick() {
    if (!catalogue_ || form_.Busy()) return;
    MoneySummary summary;
    const TPassList& list = catalogue_->List();
    for (int i = 0; i < list.Count(); ++i) summary.Add(list.Item(i));
    TMainForm::ModalScope showing(form_);
    win::ShowInformation(form_.Handle(), MoneySummaryText(summary));
}

}  // namespace torvane
