// The main window and a data file that another program changes while it is open (a synced
// folder, a second PC): nothing written there and nothing typed here is lost.
#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>

#include "app/busy_scope_win.h"
#include "app/main_form_win.h"
#include "win/exceptions_win.h"
#include "win/message_box.h"

namespace torvane {

namespace {

constexpr char kChangedOutside[] = "」はほかのプログラムに変更されています。";
constexpr char kNotReadOutside[] =
    "その内容をすべて読み込めなかったため、上書き保存しませんでした。\r\n"
    "変更は残っています。名前を付けて保存することができます。";
constexpr char kNoPassword[] =
    "その内容を読むためのパスワードが入力されなかったため、上書き保存しませんでした。\r\n"
    "変更は残っています。名前を付けて保存することができます。";
constexpr char kReloaded[] = "ほかのプログラムによる変更を読み込みました";
constexpr char kGone[] = "データファイルが見つかりません。次の保存で作り直します";
constexpr size_t kNamesShown = 10;

std::string Names(const std::vector<TPassItem>& records) {
    std::string text;
    for (size_t i = 0; i < records.size() && i < kNamesShown; ++i) {
        text += "\r\n　" + (records[i].Path.empty() ? "" : records[i].Path + "\\") + records[i].Title;
    }
    if (records.size() > kNamesShown) text += "\r\n　ほか " + std::to_string(records.size() - kNamesShown) + " 件";
    return text;
}

}  // namespace

// What a complete load or a save left in the file is what later checks compare with; a load
// that skipped lines is not (the save after it keeps the whole file as a backup anyway).
void TMainForm::RememberFile() {
    if (passList_ && passList_->LoadCompleted()) {
        diskCopy_.Remember(CurrentFile, *passList_);
    } else {
        diskCopy_.Forget();
    }
}

bool TMainForm::TakeOutsideChanges(std::optional<MergeResult>& merged) {
    const std::string fileName = diskCopy_.FileName();
    switch (diskCopy_.Check()) {
        case TDiskCopy::State::Unknown:
        case TDiskCopy::State::Unchanged:
        case TDiskCopy::State::Gone:
            return true;
        case TDiskCopy::State::Changed:
            break;
    }
    // The file as it is now, under the password held; a file saved outside under another one
    // asks for that, and without it nothing is written over the file.
    TPassList theirs(prompts_, collator_, fileOps_);
    theirs.SetFileKind(fileName);
    theirs.Password = passList_->Password;
    theirs.AskOnWrongPassword = true;
    theirs.LoadFromFile(fileName);
    if (!theirs.LoadCompleted() || theirs.LastLoadResult() == LoadResult::NoFile) {
        ModalScope telling(*this);
        const bool cancelled = theirs.LastLoadResult() == LoadResult::Cancelled;
        win::ShowError(Handle(), "「" + fileName + kChangedOutside + "\r\n" + (cancelled ? kNoPassword : kNotReadOutside));
        return false;
    }
    const std::string folder = SelectedNodePath();
    std::optional<TPassItem> record;
    if (const TPassItem* selected = itemList_.Selected()) record = *selected;
    // The rows and the panel point into the list, which the merge fills anew.
    ClearItemList();
    ClearMiniToolItems();
    merged = diskCopy_.MergeInto(*passList_, theirs);
    passList_->Password = theirs.Password;
    passList_->BackUpBeforeNextSave(fileName);
    ShowRecordsAgain(folder, record);
    return true;
}

void TMainForm::TellMerged(const MergeResult& merged, const std::string& backupName) {
    std::string text = "「" + CurrentFile + kChangedOutside + "\r\nその変更とこちらの変更を合わせて保存しました。";
    if (!merged.cameIn.empty()) text += "\r\n\r\n取り込んだ項目:" + Names(merged.cameIn);
    if (!merged.wentAway.empty()) text += "\r\n\r\n向こうで削除された項目:" + Names(merged.wentAway);
    if (!merged.keptTwice.empty()) {
        text += "\r\n\r\n両方で変更されたため、向こうの内容を別の項目として残しました:" + Names(merged.keptTwice);
    }
    if (!backupName.empty()) text += "\r\n\r\n保存する前のファイルは「" + backupName + "」に残しました。";
    ModalScope telling(*this);
    win::ShowInformation(Handle(), text);
}

void TMainForm::CheckFileOutside() {
    if (!passList_ || Busy() || closePending_ || diskCopy_.FileName() != CurrentFile) return;
    switch (diskCopy_.Check()) {
        case TDiskCopy::State::Unknown:
        case TDiskCopy::State::Unchanged:
            return;
        case TDiskCopy::State::Gone:
            ShowStatusMessage(kGone);
            return;
        case TDiskCopy::State::Changed:
            break;
    }
    if (passList_->Modified) {
        win::Guarded(Handle(), [this] { SaveDataFile(CurrentFile); });
        return;
    }
    const std::string folder = SelectedNodePath();
    std::optional<TPassItem> record;
    if (const TPassItem* selected = itemList_.Selected()) record = *selected;
    LoadDataFile();
    SelectAgain(folder, record);
    ShowStatusMessage(kReloaded);
}

void TMainForm::SaveAtSessionEnd() {
    if (!passList_ || fileDepth_ > 0) return;
    ModalScope saving(*this, ModalScope::kFile);
    SetFileMode(CurrentFile);
    if (diskCopy_.FileName() != CurrentFile || diskCopy_.Check() != TDiskCopy::State::Changed) {
        if (passList_->SaveToFile(CurrentFile)) return;
    }
    SYSTEMTIME now{};
    GetLocalTime(&now);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, ".%04u%02u%02u-%02u%02u%02u.unsaved", now.wYear, now.wMonth, now.wDay, now.wHour,
                  now.wMinute, now.wSecond);
    passList_->SaveToFile(CurrentFile + stamp);
}

void TMainForm::ShowRecordsAgain(const std::string& folder, const std::optional<TPassItem>& record) {
    {
        RedrawLock::Hold treeHold(treeRedraw_);
        RedrawLock::Hold listHold(listRedraw_);
        tree_.Reset();
        BuildTree();
        if (ActivePage() == 1) {
            BuildCompanyList();
        } else {
            companyList_.Clear();
        }
    }
    SelectAndFill(tree_.Top());
    SelectAgain(folder, record);
}

void TMainForm::SelectAgain(const std::string& folder, const std::optional<TPassItem>& record) {
    if (!folder.empty()) SelectNodeByPath(folder);
    if (!record) return;
    for (int row = 0; row < itemList_.Count(); ++row) {
        if (SameRecordKey(*itemList_.RowRecord(row), *record)) {
            itemList_.Select(row);
            return;
        }
    }
}

}  // namespace torvane
