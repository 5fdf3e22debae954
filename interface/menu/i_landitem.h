// The land mode menu's item list: the outdoor items of a category as
// picture buttons, three to a line, in one scrolling list. It is an
// instance of the build browsers' line lists with a flag of its own; its
// events go to the land mode menu, which lists the entries and shows the
// pointed item in its detail box. The collecting and ordering rules are
// plain functions over the item table, for the fuzz target and the bench.
#pragma once

#include "menu/i_linelists.h"

#include <cstdint>

class LandModeMenu;

struct LandItemMenuNaming
{
    static constexpr const char* prefix = "LandItemMenu";
    static inline uint8_t hover = 0;
};

using LandItemMenuLine = LineListLine<LandItemMenuNaming>;
using LandItemMenuLinePanel = LinePanel<LandItemMenuNaming>;
using LandItemMenuManyLineList = ManyLineList<LandItemMenuNaming>;

namespace land_items {

constexpr int32_t max_items = 256;
constexpr int32_t category_count = 14; // 0 none, 1 to 13

// Whether the item (a record of the item table) belongs to the category.
bool in_category(int32_t category, int32_t item);
// The category's items in the table's name order, at most max_items.
int32_t collect(int32_t category, int32_t* out);
// Type code without regard to case (types 120 and 325 count as one), then
// cost, then the item's code without regard to case; a stable order.
void sort(int32_t* items, int32_t n);
// The preview's camera distance: the item's zoom, else its largest reach
// in cells times 100, 150 to 600.
float preview_distance(int32_t item);

} // namespace land_items

// What the list asks of its owner: the names and pictures of the entries,
// and the click, hover and leave of the pointer. It holds no lists.
class LandItemEvents final : public LineLists<LandItemMenuNaming>
{
public:
    LandModeMenu* owner = nullptr;

    void fill() override {}
    void on_click(int32_t index) override;
    void on_leave() override;
    void on_hover(int32_t index) override;
    void entry_name(int32_t value, char* out, int32_t size) override;
    void picture_key(int32_t value, char* out, int32_t size) override;
    void fallback_key(int32_t value, char* out, int32_t size) override;
};
