// A layout's items by the cells they may reach, for a reader that places
// many items one after another: an item check then looks only at the placed
// items near the new one rather than at every item of the layout. The grid
// follows the layout's item list as it grows and reads it again whole when
// it shrinks; an item that moves while the grid exists is not seen moving,
// which is why only a placing reader keeps one.
#pragma once

#include "items/Item.h"

#include <cstdint>
#include <vector>

class Layout;
struct ItemDef;
struct ItemTypeRow;

class LayoutItemGrid
{
public:
    explicit LayoutItemGrid(const Layout& l);

    // The layout's items whose footprint or cells may meet the item's, its
    // cells one step out included, but for plain standing items, which
    // refuse no other; each once, in no order, as every check over them
    // asks only whether one of them refuses. All of them when the item's
    // footprint is no number.
    const std::vector<Item*>& near(const Item& item);
    // The layout's items moved or left the list: read again at the next query.
    void forget();

    // What the checks ask of an item's definition and its type, which no
    // placing changes: looked up once a definition.
    struct Facts
    {
        const ItemDef* def = nullptr;
        int32_t type_id = 0;
        const ItemTypeRow* type = nullptr;
        char letter = 0;       // the type's placement letter, 0 without one
        bool ceiling = false;  // checked with ceiling items
        bool wall = false;     // checked with wall items
        bool standing = false; // the plain item's type flag
        bool known = false;
        // Half the footprint that bounds the overlap test at any direction.
        double half = 0;
    };
    static Facts facts_of(const Item& it);
    const Facts& facts(const Item& it)
    {
        const auto d = static_cast<uint32_t>(it.def_number);
        return d < facts_.size() && facts_[d].known ? facts_[d] : learn(it);
    }

private:
    struct Box
    {
        int32_t x1, y1, x2, y2; // buckets, inclusive
    };

    // The cells an item may reach, inclusive.
    struct Cells
    {
        int64_t x1, y1, x2, y2;
    };
    // The buckets an item may reach, with pad cells around its own; false
    // when its footprint cannot be placed (no definition, not a number).
    bool reach(const Item& it, int32_t pad, Box& out);
    bool cells(const Item& it, Cells& out);
    // Buckets for the layout's present size, all empty.
    void size_to_layout();
    void follow();
    void enter(int32_t n);
    // No check of another item is refused for this one.
    bool refuses_none(const Item& o);

    const Layout& layout_;
    int32_t width_ = 0, height_ = 0; // the layout's size the buckets are for
    int32_t side_ = 1;               // cells per bucket edge
    int32_t shift_ = 0;              // side_ is 1 << shift_
    int32_t columns_ = 1;
    int32_t rows_ = 1;
    // Each bucket a chain through entries_, -1 ending it: no bucket holds
    // memory of its own.
    struct Entry
    {
        int32_t item, next;
    };
    std::vector<int32_t> heads_;
    std::vector<Entry> entries_;
    std::vector<int32_t> everywhere_; // items met by every query
    int32_t entered_ = 0;             // list positions 1..entered_ are in the grid
    std::vector<Item*> items_;        // by position, as entered
    std::vector<uint32_t> seen_;      // by position: the query that last took it
    uint32_t query_ = 0;
    std::vector<Item*> out_;
    const Facts& learn(const Item& it);
    std::vector<Facts> facts_; // by definition number
    Facts other_;              // of a number no table holds
    // The last footprint's cells and what they were found from: a placed
    // item comes in where its template was just asked about.
    struct Last
    {
        int32_t def = 0; // the definition's number
        float x = 0, y = 0;
        int32_t rect[4] = {};
        bool placeable = false;
        Cells cells{};
    };
    Last last_;
    bool has_last_ = false;
};
