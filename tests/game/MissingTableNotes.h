// The tables a meal room may lack, as the item class and opinion text
// tables of a pack would give them: each class belongs in the room kind and
// is wanted there, so a guest that finds none notes its lack (opinion 7,
// the class as its code). Restores the tables it replaced.
#pragma once

#include "ItemListFixture.h"

#include "firms/FirmTables.h"
#include "firms/Opinion.h"
#include "items/ItemTables.h"
#include "units/UnitGuest.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

namespace unit_test {

class MissingTableNotes
{
public:
    static constexpr int32_t missing_item = 7;

    MissingTableNotes(item_test::ItemTables& tables, int32_t room_kind,
                      std::vector<int32_t> classes)
        : kept_(item_res.item_class)
    {
        int32_t top = 0;
        for (const int32_t c : classes)
            top = std::max(top, c);
        rows_.resize(static_cast<size_t>(top));
        for (size_t n = 0; n < rows_.size(); ++n)
            rows_[n].head.number = static_cast<uint16_t>(n + 1);
        for (const int32_t c : classes) {
            rows_[static_cast<size_t>(c - 1)].requirement = 2;
            tables.add_type(c).rooms[0] = static_cast<int16_t>(room_kind);
            OpinionNRecord& t = texts_.emplace_back();
            t.head.number = static_cast<uint16_t>(texts_.size());
            t.type = missing_item;
            t.item_class = c;
            t.place = room_kind;
            std::snprintf(t.text, sizeof t.text, "No %%1s here");
        }
        table_.records = reinterpret_cast<uint8_t*>(rows_.data());
        table_.count = static_cast<int32_t>(rows_.size());
        item_res.item_class = &table_;
        opinion_n_res.records = reinterpret_cast<uint8_t*>(texts_.data());
        opinion_n_res.count = static_cast<int32_t>(texts_.size());
    }
    ~MissingTableNotes()
    {
        item_res.item_class = kept_;
        table_.records = nullptr;
        table_.count = 0;
        opinion_n_res.records = nullptr, opinion_n_res.count = 0;
    }
    MissingTableNotes(const MissingTableNotes&) = delete;
    MissingTableNotes& operator=(const MissingTableNotes&) = delete;

    // The classes the guest noted as missing.
    static std::set<int32_t> noted(const UnitGuest& g)
    {
        std::set<int32_t> codes;
        for (int32_t n = 1; g.linked_record(n); ++n)
            if (g.linked_record(n)->type == missing_item)
                codes.insert(g.linked_record(n)->code);
        return codes;
    }

private:
    std::vector<ItemClassRow> rows_;
    ItemClassRes table_;
    ItemClassRes* kept_;
    std::vector<OpinionNRecord> texts_;
};

} // namespace unit_test
