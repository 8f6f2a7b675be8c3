/*
 * Keeps a snapshot of the data file as the list last read or wrote it: a stamp of its size, write
 * time and FNV-1a hash, the records as plain data-file text, and a map from each record's address
 * in the list to its line index. Remember fills all three after a load or a save, and Forget
 * clears them so that Check reports Unknown. Check compares the file now with the stamp, trying
 * size and write time before hashing the bytes. MergeInto parses the remembered text back into
 * base records and uses the address map to pair each current record with its base line for the
 * three-way merge.
 */
#include "store/disk_copy.h"

#include <algorithm>
#include <cstdio>

#include "store/secret.h"
#include "store/text_file.h"

namespace torvane {

namespace {

// FNV-1a: the bytes of one file compared with themselves a moment later, not against an attacker.
std::uint64_t HashBytes(std::uint64_t hash, const char* bytes, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        hash ^= static_cast<unsigned char>(bytes[i]);
        hash *= 1099511628211ULL;
    }
    return hash;
}

std::vector<TPassItem> Records(const TPassList& list) {
    std::vector<TPassItem> records;
    records.reserve(static_cast<size_t>(list.Count()));
    for (int i = 0; i < list.Count(); ++i) records.push_back(list.Item(i));
    return records;
}

}  // namespace

FileStamp StampOf(IFileOps& fileOps, const std::string& path) {
    FileStamp stamp;
    std::FILE* file = fileOps.OpenRead(path);
    if (!file) return stamp;
    // The FNV-1a 64-bit offset basis; the hash carries across the 64 KiB reads, so it equals one
    // pass over the whole file.
    std::uint64_t hash = 14695981039346656037ULL;
    unsigned long long size = 0;
    char buffer[1 << 16];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        hash = HashBytes(hash, buffer, got);
        size += got;
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    // A read error returns a stamp with exists false, which Check treats as a missing file.
    if (failed) return stamp;
    stamp.exists = true;
    stamp.size = size;
    stamp.hash = hash;
    unsigned long long statSize = 0;
    fileOps.SizeAndWriteTime(path, statSize, stamp.writeTime);
    return stamp;
}

TDiskCopy::~TDiskCopy() {
    WipeString(text_);
}

void TDiskCopy::Remember(const std::string& fileName, const TPassList& list) {
    fileName_ = fileName;
    stamp_ = StampOf(fileOps_, fileName);
    WipeString(text_);
    list.WritePlainText([this](const std::string& part) {
        // Grown by hand, so no buffer it outgrows goes back to the heap unwiped.
        if (text_.size() + part.size() > text_.capacity()) {
            std::string larger;
            larger.reserve(std::max(2 * text_.capacity(), text_.size() + part.size()));
            larger = text_;
            // The old buffer is wiped before the swap hands it to the string that frees it.
            WipeString(text_);
            text_.swap(larger);
        }
        text_ += part;
        return true;
    });
    origin_.clear();
    origin_.reserve(static_cast<size_t>(list.Count()));
    // Keys are the addresses of the list's items, so MergeInto can only match records that are
    // still at those addresses.
    for (int i = 0; i < list.Count(); ++i) origin_[&list.Item(i)] = i;
}

void TDiskCopy::Forget() {
    fileName_.clear();
    stamp_ = FileStamp{};
    WipeString(text_);
    text_.shrink_to_fit();
    origin_.clear();
}

TDiskCopy::State TDiskCopy::Check() const {
    if (fileName_.empty()) return State::Unknown;
    unsigned long long size = 0;
    long long writeTime = 0;
    // Equal size and write time count as unchanged without reading the file.
    if (fileOps_.SizeAndWriteTime(fileName_, size, writeTime)) {
        if (stamp_.exists && size == stamp_.size && writeTime == stamp_.writeTime) return State::Unchanged;
    } else if (!fileOps_.FileExists(fileName_)) {
        // Only a missing file that did exist when remembered counts as Gone.
        return stamp_.exists ? State::Gone : State::Unchanged;
    }
    const FileStamp now = StampOf(fileOps_, fileName_);
    if (!now.exists) return stamp_.exists ? State::Gone : State::Unchanged;
    // Equal size and hash mean unchanged even after a new write time, so a file that was only
    // touched is not reported.
    if (stamp_.exists && now.size == stamp_.size && now.hash == stamp_.hash) return State::Unchanged;
    return State::Changed;
}

MergeResult TDiskCopy::MergeInto(TPassList& list, const TPassList& theirs) const {
    std::vector<TPassItem> base;
    const SplitText lines = SplitLines(text_, LineRules{});
    for (const std::string_view line : lines.lines) {
        // Lines that do not parse are left out of the base.
        if (std::optional<TPassItem> item = ParseLine(line)) base.push_back(std::move(*item));
    }
    std::vector<int> origin;
    origin.reserve(static_cast<size_t>(list.Count()));
    for (int i = 0; i < list.Count(); ++i) {
        const auto found = origin_.find(&list.Item(i));
        // -1 marks a record with no base line, one added here since the snapshot.
        origin.push_back(found == origin_.end() ? -1 : found->second);
    }
    MergeResult result = MergeThreeWays(base, Records(list), origin, Records(theirs));
    list.Assign(result.records);
    return result;
}

}  // namespace torvane
