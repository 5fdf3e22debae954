// What the item browser's five list managers offer: the item classes of the
// place, the types of the chosen class, the items or item sets of a type
// (list one for the chosen type, list two for a class's single type) and
// the light sets. The place's code and kind, the style of the firm that owns
// it and the profile's unlock lists decide; the collecting rules are plain
// functions over the tables, so that the fuzz target and the benchmark run
// them without a dialog.
#pragma once

#include "menu/i_linelists.h"

#include <cstdint>

class ItemListEx;

// The item browser's instance of the line lists.
struct ItemListExNaming
{
    static constexpr const char* prefix = "ItemListEx";
    static inline uint8_t hover = 0;
};

using ItemListExLine = LineListLine<ItemListExNaming>;
using ItemListExLineList = LineList<ItemListExNaming>;
using ItemListExFixedLineList = FixedLineList<ItemListExNaming>;
using ItemListExManyLineList = ManyLineList<ItemListExNaming>;
using ItemListExLinePanel = LinePanel<ItemListExNaming>;
using ItemListExLineLists = LineLists<ItemListExNaming>;

namespace item_browser {

constexpr int32_t class_pool = 66;
constexpr int32_t class_light = 112;
constexpr int32_t type_light_set = 101;
constexpr int32_t max_values = line_lists::max_values;
constexpr int32_t max_stem = 65;

// What is being furnished: its code (a room type, an area kind, -2, -3 or
// -4; 0 nothing), its kind bits (1 floor, 2 room layout, 4 layout area) and
// the "firmtype" record of the firm that owns it (0 none).
struct Place
{
    int32_t code = 0;
    int32_t context = 0;
    int32_t firm_type = 0;
};

// The style flags of a "firmtype" record; 0 for none.
uint32_t firm_style_flags(int32_t firm_type);
bool guest_room_place(int32_t code);
// The type's kind bits share one with the place's and its place codes hold
// -1 or the place's code.
bool type_allowed_here(int32_t type, const Place& p);
// The enabled types of the class allowed here: their count, and the type
// when there is exactly one.
int32_t single_type(int32_t item_class, const Place& p);

// Whether the profile holds a definition or set in its first (unlock) or
// second (extra guest-room) list, or it needs none.
bool item_unlocked(int32_t def);
bool item_extra_unlocked(int32_t def);
bool set_unlocked(int32_t set);
bool set_extra_unlocked(int32_t set);
// The sum of the members' costs.
int64_t set_cost(int32_t set);

// The collections, each into an array of max_values; the number taken.
int32_t collect_classes(const Place& p, int32_t* out);
int32_t collect_types(const Place& p, int32_t item_class, int32_t* out);
// Items and sets of the type; each kind sorted by cost, then code without
// regard to case.
void collect_items(const Place& p, int32_t type, int32_t* items, int32_t& item_count, int32_t* sets,
                   int32_t& set_count);
// The dummy first (0 leaves the place empty), then the lights of type 101;
// sorted by cost with the dummy, an empty first place kept first.
int32_t collect_light_sets(const Place& p, int32_t dummy, int32_t* out);

// The part of a code name up to its first '.' (at most 65 characters).
void stem_of(const char* code, char* out, int32_t size);
// The firm style's suffix of the pictures: "_Mod", "_Cla" or "_Com".
const char* style_suffix(int32_t firm_type);
// A row's text into a fixed-width slot, bounded by the buffer.
void put_text(char* out, int32_t size, const char* text);
// The type's display name, else its code name; empty for no type.
const char* type_display(int32_t type);

} // namespace item_browser

// The managers. Each answers its host, the browser.
class ItemListExBrowserLists : public ItemListExLineLists
{
public:
    ItemListEx& browser() const;
};

class ItemListExClassLineLists final : public ItemListExBrowserLists
{
public:
    void fill() override;
    void on_click(int32_t index) override;
    void on_leave() override {}
    void on_hover(int32_t) override {}
    void entry_name(int32_t value, char* out, int32_t size) override;
    void picture_key(int32_t value, char* out, int32_t size) override;
    void fallback_key(int32_t value, char* out, int32_t size) override;
};

class ItemListExTypeLineLists final : public ItemListExBrowserLists
{
public:
    void fill() override;
    void on_click(int32_t index) override;
    void on_leave() override {}
    void on_hover(int32_t) override {}
    void entry_name(int32_t value, char* out, int32_t size) override;
    void picture_key(int32_t value, char* out, int32_t size) override;
    void fallback_key(int32_t value, char* out, int32_t size) override;
};

// Lists one and two: items, or the item sets when the type has any.
class ItemListExItemLineLists : public ItemListExBrowserLists
{
public:
    static constexpr uint8_t mode_items = 0;
    static constexpr uint8_t mode_sets = 1;
    uint8_t mode = mode_items;

    void fill() override;
    void on_click(int32_t index) override;
    void on_leave() override;
    void on_hover(int32_t index) override;
    void entry_name(int32_t value, char* out, int32_t size) override;
    void picture_key(int32_t value, char* out, int32_t size) override;
    void fallback_key(int32_t value, char* out, int32_t size) override;

    virtual int32_t type_to_list() const = 0;
    virtual void set_chosen_item(int32_t v) = 0;
    virtual int32_t chosen_item() const = 0;
    virtual void set_chosen_set(int32_t v) = 0;
    virtual int32_t chosen_set() const = 0;
    virtual void click_item(int32_t v) = 0;
    virtual void click_set(int32_t v) = 0;
    virtual void left_items() = 0;
    virtual void left_sets() = 0;
    virtual void hover_item(int32_t v) = 0;
    virtual void hover_set(int32_t v) = 0;
};

// Lists one (List 1: the chosen type) and two (List 2: the chosen class's
// single type), each on its own choices of the browser.
template <int32_t List> class ItemListExItemLineListsOf : public ItemListExItemLineLists
{
public:
    int32_t type_to_list() const override;
    void set_chosen_item(int32_t v) override;
    int32_t chosen_item() const override;
    void set_chosen_set(int32_t v) override;
    int32_t chosen_set() const override;
    void click_item(int32_t v) override;
    void click_set(int32_t v) override;
    void left_items() override;
    void left_sets() override;
    void hover_item(int32_t v) override;
    void hover_set(int32_t v) override;
};

class ItemListExItemLineListsOne final : public ItemListExItemLineListsOf<1>
{};

class ItemListExItemLineListsTwo final : public ItemListExItemLineListsOf<2>
{};

class ItemListExLightSetLineLists final : public ItemListExBrowserLists
{
public:
    void fill() override;
    void on_click(int32_t index) override;
    void on_leave() override;
    void on_hover(int32_t index) override;
    void entry_name(int32_t value, char* out, int32_t size) override;
    void picture_key(int32_t value, char* out, int32_t size) override;
    void fallback_key(int32_t value, char* out, int32_t size) override;
};
