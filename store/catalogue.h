#pragma once
// The open catalogue: the record list, the data file it belongs to, the password held for it,
// and everything that decides when that file is read, written, backed up, merged with what
// another program wrote to it, or left behind at a close. The window over it shows what it
// says and hands it the user's commands; questions go through the prompts.
#include <memory>
#include <optional>
#include <string>

#include "store/disk_copy.h"
#include "store/merge.h"
#include "store/pass_list.h"
#include "store/platform.h"

namespace torvane {

// Where the user is in the catalogue: a folder path and the selected record, to be found again
// after the records were read anew.
struct CataloguePlace {
    std::string folder;
    std::optional<TPassItem> record;
};

// What the catalogue needs from the window that shows it.
class ICatalogueView {
public:
    virtual ~ICatalogueView() = default;
    // The records are about to be replaced, merged or cleared: nothing may point into the list
    // any more.
    virtual void LetGoOfRecords() = 0;
    // The list holds other records now: show them, the place given selected where it still is
    // (an empty place: the top).
    virtual void ShowRecords(const CataloguePlace& place) = 0;
    virtual CataloguePlace Place() const = 0;
    // The file's name or kind changed.
    virtual void ShowFile() = 0;
    // A word in the status bar.
    virtual void ShowStatus(const std::string& text) = 0;
    // A load or a save starts (true) or has ended (false): the window shows it is busy.
    virtual void Working(bool /*working*/) {}
    // The user asked to close while a question was open: what has not started yet does not.
    virtual bool CloseWaiting() const { return false; }
};

// How a close comes about.
enum class CloseKind {
    Asked,       // the user closes: a save that fails asks whether to close without it
    Forced,      // the window goes without asking (destroyed, the loop ended)
    SessionEnd,  // Windows ends the session: nothing may be asked
};

// The next step of a close.
enum class CloseStep {
    Close,        // the window may go
    Save,         // save to the data file
    Ask,          // the save failed: ask whether to close without the changes
    WriteBeside,  // write the records beside the data file as "<name>.<time>.unsaved"
    Stay,         // the user keeps the window open
};

// Where a close stands.
struct CloseState {
    CloseKind kind = CloseKind::Asked;
    bool changed = false;         // unsaved changes
    bool working = false;         // a load or a save is still running up the stack
    bool changedOutside = false;  // another program wrote the data file since it was read
    std::optional<bool> saved;    // the outcome of the save, once tried
    std::optional<Answer> answer; // the answer to Ask, once given
    bool writtenBeside = false;
};

// The decision of a close, step by step: a changed catalogue is saved; a save that cannot be
// made (or, at the session's end, a file another program changed) leaves the records beside the
// file where nobody can be asked, and asks otherwise.
CloseStep NextCloseStep(const CloseState& state);

// "<fileName>.<yyyymmdd-hhmmss>.unsaved" for the time given.
std::string UnsavedName(const std::string& fileName, TDate now);

// What happened when the data file was checked against what the catalogue read or wrote.
enum class OutsideCheck {
    Unchanged,  // nothing to do (or nothing known)
    Reloaded,   // changed there, nothing unsaved here: read again
    Merged,     // changed on both sides: merged and saved
    NotSaved,   // changed on both sides, but the merge or the save did not happen
    Gone,       // the file is no longer there; the records stay
};

// One message about a merge: what came in, what went, what was kept twice, and the backup.
std::string MergedText(const std::string& fileName, const MergeResult& merged, const std::string& backupName);

class TCatalogue {
public:
    // heldPassword: the password of the kind of file last read or written, kept where the
    // settings keep it.
    TCatalogue(IPrompts& prompts, const ICollator& collator, IFileOps& fileOps, ICatalogueView& view,
               std::string& heldPassword);
    ~TCatalogue();
    TCatalogue(const TCatalogue&) = delete;
    TCatalogue& operator=(const TCatalogue&) = delete;

    TPassList& List() { return *list_; }
    const TPassList& List() const { return *list_; }
    // The full path of the data file: the target of Save and of the save at a close.
    const std::string& FileName() const { return fileName_; }
    // Before the first Load.
    void SetFileName(const std::string& fileName) { fileName_ = fileName; }
    bool Changed() const { return list_->Modified; }
    void MarkChanged() { list_->Modified = true; }
    // Inside a load or a save (a password prompt runs a message loop there): no other may start.
    bool Working() const { return working_ > 0; }

    // Reads the data file; one that does not exist leaves the list as it is, for the first save
    // to create. Callers ask about unsaved changes first.
    void Load() { Read(CataloguePlace{}); }
    // Unsaved changes are asked about first; a name that does not exist starts a new, empty
    // catalogue under it.
    void Open(const std::string& fileName);
    // Reads the data file again, asking about unsaved changes first; false when it is not there
    // (the user is told) or the user stopped.
    bool Reload();
    bool Save() { return SaveTo(fileName_); }
    // True when the list was saved under fileName, which is then the data file. A save over
    // the data file takes in first what another program wrote there since.
    bool SaveTo(const std::string& fileName);
    // SaveTo a name the user chose: another file already there is replaced only when the user
    // says so.
    bool SaveAs(const std::string& fileName);
    // Before the list is replaced: "はい" saves and goes on only when that worked, "いいえ"
    // lets the changes go, "キャンセル" stops. False: stop.
    bool SaveChangesFirst();
    // When the user comes back to the window: a file changed outside is read again when nothing
    // here is unsaved, and merged and saved otherwise.
    OutsideCheck CheckOutside();
    // Runs the close's steps; true when the window may go.
    bool Close(CloseKind kind);

private:
    class WorkScope;
    // Load, the place given selected again afterwards where it still is.
    void Read(const CataloguePlace& place);
    void SetFileMode(const std::string& fileName);
    void RememberFile();
    // Before a save over the data file: merges what another program wrote there into the list.
    // False when the save must not go on.
    bool TakeOutsideChanges(std::optional<MergeResult>& merged);
    bool WriteBeside();

    IPrompts& prompts_;
    const ICollator& collator_;
    IFileOps& fileOps_;
    ICatalogueView& view_;
    std::string& heldPassword_;
    std::unique_ptr<TPassList> list_;
    std::string fileName_;
    // The data file as the list last read or wrote it.
    TDiskCopy diskCopy_;
    int working_ = 0;
};

}  // namespace torvane
