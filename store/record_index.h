#pragma once
// The records of a list by their key (path, title, user ID, password, company), for finding many
// records in a big list without a search through the whole list for each. It holds positions:
// a record appended to the list afterwards is told to it, and a sort or a change of a record's
// key leaves it stale.
#include <unordered_map>
#include <vector>

#include "store/pass_list.h"

namespace torvane {

class RecordIndex {
public:
    explicit RecordIndex(const TPassList& list);

    // The first position, in the list's order, of a record with item's key; -1 for none.
    int Find(const TPassItem& item) const;
    // The positions of every record with item's key (a catalogue may hold two licences of one
    // product), in no particular order.
    std::vector<int> FindAll(const TPassItem& item) const;
    // The record at position was appended to the list.
    void Added(int position);

private:
    const TPassList& list_;
    std::unordered_multimap<size_t, int> positions_;
};

}  // namespace torvane
