#pragma once
// What the data file held when the record list last read or wrote it, so that a change another
// program made to it since (a sync service, a second PC) is found before a save would write
// over it, and can be merged with the changes made here.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "store/merge.h"
#include "store/pass_list.h"
#include "store/platform.h"

namespace torvane {

// A file's identity and contents: size, last-write time and a hash of its bytes.
struct FileStamp {
    bool exists = false;
    unsigned long long size = 0;
    long long writeTime = 0;
    std::uint64_t hash = 0;
};

// The stamp of the file now; a file that cannot be read counts as gone.
FileStamp StampOf(IFileOps& fileOps, const std::string& path);

class TDiskCopy {
public:
    explicit TDiskCopy(IFileOps& fileOps) : fileOps_(fileOps) {}
    ~TDiskCopy();
    TDiskCopy(const TDiskCopy&) = delete;
    TDiskCopy& operator=(const TDiskCopy&) = delete;

    enum class State {
        Unknown,    // nothing remembered (no load or save yet, or one that did not read everything)
        Unchanged,  // the file is what the list last read or wrote
        Changed,    // another program wrote the file since
        Gone,       // the file is no longer there
    };

    // After a complete load or a save of list as fileName: remembers the file's stamp, the
    // records' text and which record came from which line.
    void Remember(const std::string& fileName, const TPassList& list);
    void Forget();
    const std::string& FileName() const { return fileName_; }

    // What became of the remembered file. Its size and write time unchanged, it is unchanged;
    // otherwise its bytes decide (a file only touched is unchanged).
    State Check() const;

    // The three-way merge of the remembered records, list (what was changed here) and theirs
    // (the file as another program left it): list then holds the merged records.
    MergeResult MergeInto(TPassList& list, const TPassList& theirs) const;

private:
    IFileOps& fileOps_;
    std::string fileName_;
    FileStamp stamp_;
    // The records as plain data-file lines, passwords and all: wiped before its memory goes
    // back to the heap, as every copy of a save's text is.
    std::string text_;
    std::unordered_map<const TPassItem*, int> origin_;
};

}  // namespace torvane
