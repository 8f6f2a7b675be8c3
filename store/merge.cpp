/*
 * Merges three copies of a record list. PairWithBase matches each of theirs to a base record in
 * three passes of looser keys. MergeThreeWays then walks ours, then the base records deleted here,
 * then those added there, choosing per record which version stays. Every kept record goes through
 * one Merged collector, which drops a record whose line is already held and gives a conflict's
 * copy a title no kept record holds under its key.
 */
#include "store/merge.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace torvane {

const char* const kConflictMark = " (競合)";

namespace {

// Pairs the still unpaired records of other with unpaired base records of equal key, in order.
template <typename KeyOf>
void PairBy(const std::vector<TPassItem>& base, const std::vector<TPassItem>& other, std::vector<int>& pairs,
            std::vector<bool>& taken, KeyOf keyOf) {
    std::unordered_map<std::string, std::vector<int>> free;
    // Filled from the last base record back, so each key's vector ends with its lowest index and
    // back() hands out base records in file order.
    for (int b = static_cast<int>(base.size()) - 1; b >= 0; --b) {
        if (!taken[static_cast<size_t>(b)]) free[keyOf(base[static_cast<size_t>(b)])].push_back(b);
    }
    for (size_t o = 0; o < other.size(); ++o) {
        // Records paired by an earlier, stricter pass are left as they are.
        if (pairs[o] >= 0) continue;
        const auto found = free.find(keyOf(other[o]));
        if (found == free.end() || found->second.empty()) continue;
        pairs[o] = found->second.back();
        found->second.pop_back();
        taken[static_cast<size_t>(pairs[o])] = true;
    }
}

// The merged records, their lines kept apart so that an added record identical to a kept one
// comes in once. Two records may share a key and differ otherwise (two licences of one
// product), as in any data file: only a conflict's copy is given a title of its own.
class Merged {
public:
    explicit Merged(MergeResult& result) : result_(result) {}

    bool Has(const TPassItem& item) const { return lines_.count(FormatLine(item)) != 0; }

    void Keep(const TPassItem& item) {
        // Compares whole lines, so a record differing from a kept one only in its memo is still
        // added.
        if (!Has(item)) Add(item);
    }

    void KeepTwice(const TPassItem& item) {
        TPassItem copy = item;
        // The title is checked only against records kept so far; the copy is added even when its
        // line already appears.
        copy.Title = ConflictTitle(item, [this](const TPassItem& named) { return KeyTaken(named); });
        Add(copy);
        result_.keptTwice.push_back(copy);
    }

private:
    void Add(const TPassItem& item) {
        lines_.insert(FormatLine(item));
        keys_.emplace(RecordKeyHash(item), result_.records.size());
        result_.records.push_back(item);
    }

    bool KeyTaken(const TPassItem& named) const {
        // Equal hashes may come from different keys, so each candidate is compared field by field.
        const auto [begin, end] = keys_.equal_range(RecordKeyHash(named));
        return std::any_of(begin, end,
                           [&](const auto& entry) { return SameRecordKey(result_.records[entry.second], named); });
    }

    MergeResult& result_;
    std::unordered_set<std::string> lines_;
    // The kept records' positions by key: a conflict's title is looked up among them without a
    // search through every record.
    std::unordered_multimap<size_t, size_t> keys_;
};

}  // namespace

std::vector<int> PairWithBase(const std::vector<TPassItem>& base, const std::vector<TPassItem>& other) {
    std::vector<int> pairs(other.size(), -1);
    std::vector<bool> taken(base.size(), false);
    // Each pass pairs only what earlier passes left, so an exact line match always wins over a
    // looser one.
    PairBy(base, other, pairs, taken, [](const TPassItem& item) { return FormatLine(item); });
    PairBy(base, other, pairs, taken,
           [](const TPassItem& item) { return item.Path + '\n' + item.Title + '\n' + item.UserID; });
    PairBy(base, other, pairs, taken, [](const TPassItem& item) { return item.Path + '\n' + item.Title; });
    return pairs;
}

std::string ConflictTitle(const TPassItem& copy, const std::function<bool(const TPassItem& named)>& taken) {
    const std::string mark = kConflictMark;
    TPassItem named = copy;
    for (int n = 1;; ++n) {
        named.Title = copy.Title + mark;
        // Inserts before the closing parenthesis: for title "A" and n = 2 this gives "A (競合 2)".
        if (n > 1) named.Title.insert(named.Title.size() - 1, " " + std::to_string(n));
        if (!taken(named)) return named.Title;
    }
}

std::string ConflictTitle(const std::vector<TPassItem>& records, const TPassItem& copy) {
    return ConflictTitle(copy, [&records](const TPassItem& named) {
        return std::any_of(records.begin(), records.end(),
                           [&named](const TPassItem& record) { return SameRecordKey(record, named); });
    });
}

MergeResult MergeThreeWays(const std::vector<TPassItem>& base, const std::vector<TPassItem>& ours,
                           const std::vector<int>& oursOrigin, const std::vector<TPassItem>& theirs) {
    MergeResult result;
    Merged merged(result);
    std::vector<int> theirsOfBase(base.size(), -1);
    const std::vector<int> pairs = PairWithBase(base, theirs);
    for (size_t t = 0; t < theirs.size(); ++t) {
        if (pairs[t] >= 0) theirsOfBase[static_cast<size_t>(pairs[t])] = static_cast<int>(t);
    }
    // Marks base records that ours still holds; the others were deleted here.
    std::vector<bool> keptHere(base.size(), false);
    const auto same = [](const TPassItem& a, const TPassItem& b) { return FormatLine(a) == FormatLine(b); };

    for (size_t i = 0; i < ours.size(); ++i) {
        // A missing or out-of-range origin counts as a record added here.
        const int b = i < oursOrigin.size() ? oursOrigin[i] : -1;
        if (b < 0 || b >= static_cast<int>(base.size())) {
            merged.Keep(ours[i]);
            continue;
        }
        keptHere[static_cast<size_t>(b)] = true;
        const TPassItem& was = base[static_cast<size_t>(b)];
        const bool changedHere = !same(ours[i], was);
        const int t = theirsOfBase[static_cast<size_t>(b)];
        if (t < 0) {
            if (changedHere) {
                merged.Keep(ours[i]);
            } else {
                // Unchanged here and deleted there: the deletion wins, and the record is reported
                // as gone.
                result.wentAway.push_back(was);
            }
            continue;
        }
        const TPassItem& now = theirs[static_cast<size_t>(t)];
        const bool changedThere = !same(now, was);
        if (!changedHere) {
            merged.Keep(now);
            if (changedThere) result.cameIn.push_back(now);
        } else if (!changedThere || same(ours[i], now)) {
            merged.Keep(ours[i]);
        } else {
            merged.Keep(ours[i]);
            // Ours is kept first, so the conflict title steps around ours if it would share its
            // key.
            merged.KeepTwice(now);
        }
    }
    // Deleted here: back only when changed there.
    for (size_t b = 0; b < base.size(); ++b) {
        const int t = theirsOfBase[b];
        if (keptHere[b] || t < 0) continue;
        const TPassItem& now = theirs[static_cast<size_t>(t)];
        // Checking Has here, not only inside Keep, keeps an already kept record out of cameIn.
        if (same(now, base[b]) || merged.Has(now)) continue;
        merged.Keep(now);
        result.cameIn.push_back(now);
    }
    // Added there.
    for (size_t t = 0; t < theirs.size(); ++t) {
        // Records paired with base were handled above; an added record identical to a kept one is
        // neither kept again nor reported.
        if (pairs[t] >= 0 || merged.Has(theirs[t])) continue;
        merged.Keep(theirs[t]);
        result.cameIn.push_back(theirs[t]);
    }
    return result;
}

}  // namespace torvane
