#pragma once
// Copies of one catalogue put together without losing a record typed in either: the file as it
// was read (base), the copy changed here (ours) and the file as another program left it
// (theirs). A record's identity across the copies is the base record it is a version of.
#include <functional>
#include <string>
#include <vector>

#include "store/pass_item.h"

namespace torvane {

// Put after the title of the other side's copy of a record changed on both sides.
extern const char* const kConflictMark;

// For each record of other, the position of the base record it is a version of, or -1 for one
// added since. The same line pairs first; then a record of the same path, title and user ID (an
// edited password or memo); then one of the same path and title. Earlier lines pair first.
std::vector<int> PairWithBase(const std::vector<TPassItem>& base, const std::vector<TPassItem>& other);

struct MergeResult {
    std::vector<TPassItem> records;
    std::vector<TPassItem> cameIn;     // added or changed there, and taken
    std::vector<TPassItem> wentAway;   // deleted there, unchanged here: gone
    std::vector<TPassItem> keptTwice;  // changed on both sides: their copy, under its new title
};

// ours[i] is a version of base[oursOrigin[i]] (-1: added here). A record unchanged here takes
// theirs (changed, deleted or as it was); one changed here and not there stays ours; one changed
// on both sides is kept twice, theirs under a conflict title; records added on either side are
// kept (an added record identical to one already kept, once); one deleted here stays deleted
// unless it was changed there, and then theirs comes back. One changed here and deleted there
// stays: nothing typed here is lost.
MergeResult MergeThreeWays(const std::vector<TPassItem>& base, const std::vector<TPassItem>& ours,
                           const std::vector<int>& oursOrigin, const std::vector<TPassItem>& theirs);

// A title for a conflicting copy that no record of records holds under the copy's other key
// fields: "Title (競合)", then "Title (競合 2)" and so on.
std::string ConflictTitle(const std::vector<TPassItem>& records, const TPassItem& copy);
// The same, where taken(named) says whether a record holds named's key.
std::string ConflictTitle(const TPassItem& copy, const std::function<bool(const TPassItem& named)>& taken);

}  // namespace torvane
