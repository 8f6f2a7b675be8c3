/*
 * Keeps a multimap from RecordKeyHash to list position, so a lookup visits only records with a
 * matching hash and SameRecordKey then rules out hash collisions. The list is held by reference
 * and must outlive the index.
 */
#include "store/record_index.h"

namespace torvane {

RecordIndex::RecordIndex(const TPassList& list) : list_(list) {
    positions_.reserve(static_cast<size_t>(list.Count()));
    for (int i = 0; i < list.Count(); ++i) Added(i);
}

int RecordIndex::Find(const TPassItem& item) const {
    int first = -1;
    // FindAll gives the multimap's order, so the smallest position is picked here.
    for (const int position : FindAll(item)) {
        if (first < 0 || position < first) first = position;
    }
    return first;
}

std::vector<int> RecordIndex::FindAll(const TPassItem& item) const {
    std::vector<int> found;
    const auto [begin, end] = positions_.equal_range(RecordKeyHash(item));
    for (auto it = begin; it != end; ++it) {
        if (SameRecordKey(list_.Item(it->second), item)) found.push_back(it->second);
    }
    return found;
}

void RecordIndex::Added(int position) {
    positions_.emplace(RecordKeyHash(list_.Item(position)), position);
}

}  // namespace torvane
