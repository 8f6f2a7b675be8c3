#include "store/catalogue.h"

#include "store/sjis.h"
#include "store/strong_file.h"

namespace torvane {

namespace {

constexpr char kUnsavedChanges[] = "\r\n変更が保存されていません！\r\n保存しますか？";
constexpr char kCloseUnsaved[] =
    "\r\n変更を保存できませんでした！\r\n保存しないで終了しますか？\r\n"
    "（「いいえ」で終了を取りやめます。名前を付けて保存することもできます）";
constexpr char kNoFile[] = "\r\nファイルが見つかりません";
constexpr char kChangedOutside[] = "」はほかのプログラムに変更されています。";
constexpr char kNotReadOutside[] =
    "その内容をすべて読み込めなかったため、上書き保存しませんでした。\r\n"
    "変更は残っています。名前を付けて保存することができます。";
constexpr char kNoPassword[] =
    "その内容を読むためのパスワードが入力されなかったため、上書き保存しませんでした。\r\n"
    "変更は残っています。名前を付けて保存することができます。";
constexpr char kReplace[] = "」は既に存在します。\r\n上書きしますか？";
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

CloseStep NextCloseStep(const CloseState& state) {
    // A load or a save up the stack owns the list: it is not the file's yet, or is being written.
    if (!state.changed || state.working || state.writtenBeside) return CloseStep::Close;
    if (state.answer) return *state.answer == Answer::Yes ? CloseStep::Close : CloseStep::Stay;
    // Nobody can be asked for another program's password or about a merge at the session's end.
    if (state.kind == CloseKind::SessionEnd && state.changedOutside) return CloseStep::WriteBeside;
    if (!state.saved) return CloseStep::Save;
    if (*state.saved) return CloseStep::Close;
    return state.kind == CloseKind::Asked ? CloseStep::Ask : CloseStep::WriteBeside;
}

std::string UnsavedName(const std::string& fileName, TDate now) {
    std::string name = BackupName(fileName, now);
    return name.substr(0, name.size() - 4) + ".unsaved";
}

std::string MergedText(const std::string& fileName, const MergeResult& merged, const std::string& backupName) {
    std::string text = "「" + fileName + kChangedOutside + "\r\nその変更とこちらの変更を合わせて保存しました。";
    if (!merged.cameIn.empty()) text += "\r\n\r\n取り込んだ項目:" + Names(merged.cameIn);
    if (!merged.wentAway.empty()) text += "\r\n\r\n向こうで削除された項目:" + Names(merged.wentAway);
    if (!merged.keptTwice.empty()) {
        text += "\r\n\r\n両方で変更されたため、向こうの内容を別の項目として残しました:" + Names(merged.keptTwice);
    }
    if (!backupName.empty()) text += "\r\n\r\n保存する前のファイルは「" + backupName + "」に残しました。";
    return text;
}

// Counts the loads and saves running (one may ask for a password, and a message loop runs
// there) and lets the window show that it works.
class TCatalogue::WorkScope {
public:
    explicit WorkScope(TCatalogue& catalogue) : catalogue_(catalogue) {
        if (catalogue_.working_++ == 0) catalogue_.view_.Working(true);
    }
    ~WorkScope() {
        if (--catalogue_.working_ == 0) catalogue_.view_.Working(false);
    }
    WorkScope(const WorkScope&) = delete;
    WorkScope& operator=(const WorkScope&) = delete;

private:
    TCatalogue& catalogue_;
};

TCatalogue::TCatalogue(IPrompts& prompts, const ICollator& collator, IFileOps& fileOps, ICatalogueView& view,
                       std::string& heldPassword)
    : prompts_(prompts),
      collator_(collator),
      fileOps_(fileOps),
      view_(view),
      heldPassword_(heldPassword),
      list_(std::make_unique<TPassList>(prompts, collator, fileOps)),
      diskCopy_(fileOps) {}

TCatalogue::~TCatalogue() = default;

void TCatalogue::SetFileMode(const std::string& fileName) {
    const bool wasStrong = list_->Strong;
    list_->SetFileKind(fileName);
    // The password held is for the kind of file last read or written. A strong file takes a new
    // one, typed twice, when it is first saved, and a .tvd never gets a strong file's UTF-8.
    list_->Password = list_->Strong == wasStrong ? heldPassword_ : std::string();
    // Another protected file may have been saved under another password than the one held.
    list_->AskOnWrongPassword = true;
}

// What a complete load or a save left in the file is what later checks compare with; a load
// that skipped lines is not (the save after it keeps the whole file as a backup anyway).
void TCatalogue::RememberFile() {
    if (list_->LoadCompleted()) {
        diskCopy_.Remember(fileName_, *list_);
    } else {
        diskCopy_.Forget();
    }
}

void TCatalogue::Read(const CataloguePlace& place) {
    if (Working()) return;
    WorkScope work(*this);
    // The window shows whatever the list holds, also after a load that failed part-way.
    struct ShowAfter {
        TCatalogue& catalogue;
        const CataloguePlace& place;
        ~ShowAfter() {
            catalogue.view_.ShowRecords(place);
            catalogue.view_.ShowFile();
        }
    } showAfter{*this, place};
    view_.LetGoOfRecords();
    if (fileOps_.FileExists(fileName_)) {
        SetFileMode(fileName_);
        list_->LoadFromFile(fileName_);
        heldPassword_ = list_->Password;
    }
    RememberFile();
}

void TCatalogue::Open(const std::string& fileName) {
    if (Working() || !SaveChangesFirst()) return;
    // The records of the file before are not carried over behind an empty tree into a new one.
    if (!fileOps_.FileExists(fileName)) {
        view_.LetGoOfRecords();
        list_->Clear();
        list_->Modified = false;
        if (IsProtectedFileName(fileName) || IsStrongFileName(fileName)) heldPassword_.clear();
    }
    fileName_ = fileName;
    Load();
}

bool TCatalogue::Reload() {
    if (Working()) return false;
    if (!fileOps_.FileExists(fileName_)) {
        prompts_.Error(fileName_ + kNoFile);
        return false;
    }
    if (!SaveChangesFirst()) return false;
    Load();
    return true;
}

bool TCatalogue::SaveChangesFirst() {
    if (!Changed()) return true;
    const Answer answer = prompts_.Confirm(fileName_ + kUnsavedChanges, true);
    if (view_.CloseWaiting()) return false;
    if (answer == Answer::No) return true;
    return answer == Answer::Yes && Save();
}

bool TCatalogue::SaveAs(const std::string& fileName) {
    if (Working()) return false;
    if (!fileOps_.SameFile(fileName, fileName_) && fileOps_.FileExists(fileName) &&
        prompts_.Confirm("「" + fileName + kReplace, false) != Answer::Yes) {
        return false;
    }
    return SaveTo(fileName);
}

bool TCatalogue::SaveTo(const std::string& fileName) {
    if (Working()) return false;
    WorkScope work(*this);
    SetFileMode(fileName);
    std::optional<MergeResult> merged;
    if (fileOps_.SameFile(fileName, diskCopy_.FileName()) && !TakeOutsideChanges(merged)) return false;
    if (!list_->SaveToFile(fileName)) return false;
    heldPassword_ = list_->Password;
    fileName_ = fileName;
    RememberFile();
    view_.ShowFile();
    if (merged) prompts_.Information(MergedText(fileName_, *merged, list_->LastSave().backupName));
    return true;
}

bool TCatalogue::TakeOutsideChanges(std::optional<MergeResult>& merged) {
    const std::string fileName = diskCopy_.FileName();
    if (diskCopy_.Check() != TDiskCopy::State::Changed) return true;
    // The file as it is now, under the password held; a file saved outside under another one
    // asks for that, and without it nothing is written over the file.
    TPassList theirs(prompts_, collator_, fileOps_);
    theirs.SetFileKind(fileName);
    theirs.Password = list_->Password;
    theirs.AskOnWrongPassword = true;
    theirs.LoadFromFile(fileName);
    if (!theirs.LoadCompleted() || theirs.LastLoadResult() == LoadResult::NoFile) {
        const bool cancelled = theirs.LastLoadResult() == LoadResult::Cancelled;
        prompts_.Error("「" + fileName + kChangedOutside + "\r\n" + (cancelled ? kNoPassword : kNotReadOutside));
        return false;
    }
    const CataloguePlace place = view_.Place();
    view_.LetGoOfRecords();
    merged = diskCopy_.MergeInto(*list_, theirs);
    list_->Password = theirs.Password;
    list_->BackUpBeforeNextSave(fileName);
    view_.ShowRecords(place);
    return true;
}

OutsideCheck TCatalogue::CheckOutside() {
    if (Working() || view_.CloseWaiting() || diskCopy_.FileName() != fileName_) return OutsideCheck::Unchanged;
    switch (diskCopy_.Check()) {
        case TDiskCopy::State::Unknown:
        case TDiskCopy::State::Unchanged:
            return OutsideCheck::Unchanged;
        case TDiskCopy::State::Gone:
            view_.ShowStatus(kGone);
            return OutsideCheck::Gone;
        case TDiskCopy::State::Changed:
            break;
    }
    if (Changed()) return Save() ? OutsideCheck::Merged : OutsideCheck::NotSaved;
    Read(view_.Place());
    view_.ShowStatus(kReloaded);
    return OutsideCheck::Reloaded;
}

bool TCatalogue::WriteBeside() {
    if (Working()) return false;
    WorkScope work(*this);
    // The same kind of file as the data file, whatever the name's extension says.
    SetFileMode(fileName_);
    return list_->SaveToFile(UnsavedName(fileName_, Now()));
}

bool TCatalogue::Close(CloseKind kind) {
    CloseState state;
    state.kind = kind;
    state.changedOutside = diskCopy_.FileName() == fileName_ && diskCopy_.Check() == TDiskCopy::State::Changed;
    for (;;) {
        state.changed = Changed();
        state.working = Working();
        switch (NextCloseStep(state)) {
            case CloseStep::Close:
                return true;
            case CloseStep::Stay:
                return false;
            case CloseStep::Save:
                state.saved = Save();
                break;
            case CloseStep::Ask:
                state.answer = prompts_.WarnAndAsk(fileName_ + kCloseUnsaved);
                break;
            case CloseStep::WriteBeside:
                WriteBeside();
                state.writtenBeside = true;
                break;
        }
    }
}

}  // namespace torvane
