// Menu 24, a chain of three text lists for furnishing in build mode: the
// item classes a floor kind admits, the types of the chosen class, and the
// items and item sets of the chosen type; a click on one of those starts
// the floor editor placing it and closes the chain. The item browser (menu
// 25) is what the game opens; this chain is kept with the other menus.
#pragma once

#include "menu/i_listrecord.h"
#include "menu/i_menu.h"
#include "menu/i_scrolllist.h"

#include <cstdint>
#include <vector>

class ItemClassList;
class ItemTypeList;

// An entry of the item list: an item (kind 0) or an item set (kind 1).
struct ItemListEntry
{
    uint8_t kind = 0;
    uint16_t number = 0;
};

class ItemList : public Menu
{
public:
    static constexpr int32_t max_entries = 40;

    ScrollList list;
    std::vector<ItemListEntry> entries;
    ItemTypeList* owner = nullptr;
    uint32_t group = 0;

    ItemList();
    ~ItemList() override;
    bool create(uint32_t parent) override;
    void release() override;
    void process() override;
    void refresh(int32_t type);
    ItemListEntry entry_at(int32_t n) const;
};

class ItemTypeList : public Menu
{
public:
    static constexpr int32_t max_entries = 20;

    ItemList item_list;
    ItemClassList* owner = nullptr;
    ScrollList list;
    std::vector<int32_t> entries;
    uint32_t group = 0;
    int32_t chosen_type = 0;
    int32_t floor_kind = 0;

    ItemTypeList();
    ~ItemTypeList() override;
    bool create(uint32_t parent) override;
    void release() override;
    void process() override;
    void refresh(int32_t item_class);
    int32_t entry_at(int32_t n) const;
};

class ItemClassList : public Menu
{
public:
    static constexpr int32_t max_entries = 20;

    ItemTypeList type_list;
    ScrollList list;
    std::vector<int32_t> entries;
    uint32_t group = 0;
    int32_t chosen_class = 0;
    int32_t floor_kind = 0;

    ItemClassList();
    ~ItemClassList() override;
    bool create(uint32_t parent) override;
    void release() override;
    void process() override;
    void update() {}
    void refresh(int32_t kind);
    int32_t entry_at(int32_t n) const;
    // The three lists hidden.
    void hide_chain();
};

// The rows: the entry's code in "ListPanelText".
class ItemClassListPanelRecord final : public ListRecord
{
public:
    ItemClassList* owner = nullptr;
    int32_t item_class = 0;
    uint32_t text = 0;

    bool create(uint32_t parent) override;
    void release() override;
    void tick(void* context) override;
    void process() override;
    void highlight_on() override;
    void highlight_off() override;
};

class ItemTypeListPanelRecord final : public ListRecord
{
public:
    ItemTypeList* owner = nullptr;
    int32_t type = 0;
    uint32_t text = 0;

    bool create(uint32_t parent) override;
    void release() override;
    void tick(void* context) override;
    void process() override;
    void highlight_on() override;
    void highlight_off() override;
};

class ItemListPanelRecord final : public ListRecord
{
public:
    ItemList* owner = nullptr;
    ItemListEntry entry{};
    uint32_t text = 0;

    bool create(uint32_t parent) override;
    void release() override;
    void tick(void* context) override;
    void process() override;
    void highlight_on() override;
    void highlight_off() override;
};
