// The item menu of a browser list panel: the entry under the pointer as a
// turning preview in the panel's model show, with its unit cost, its cost
// for every room of the layout being furnished, its size and its monthly
// maintenance. Empty and hidden while nothing is pointed at. The three
// variants differ only in where the pointed entry comes from: list one,
// list two, or the light sets (whose dummy counts as nothing).
#pragma once

#include "build/PreviewObject.h"
#include "menu/i_menu.h"

#include <cstdint>
#include <memory>

class ItemListEx;

class ItemListExItemMenu : public Menu
{
public:
    // The turn of a preview: 15 degrees a second.
    static constexpr float turn_per_ms = 0.2617994f / 1000.0f;
    static constexpr float item_yaw = 2.3561945f; // 135 degrees
    static constexpr float set_yaw = 0.7853982f;  // 45 degrees
    static constexpr float pitch = 0.5235988f;    // 30 degrees

    ItemListEx* host = nullptr;
    uint32_t model_show = 0;
    uint32_t unit_cost_text = 0, all_room_cost_text = 0, size_text = 0, maintenance_text = 0,
             unit_cost_label = 0;
    std::unique_ptr<PreviewObjectItem> item_preview;
    std::unique_ptr<PreviewObjectItemSet> set_preview;

    // What refresh wrote last, for the window's readers.
    int32_t cost = 0, all_room_cost = 0, maintenance = 0;
    float size[2] = {0.0f, 0.0f};

    ~ItemListExItemMenu() override { ItemListExItemMenu::release(); }
    // Both previews go; the control stays the panel's.
    void release() override;

    virtual int32_t hovered_item() const = 0;
    virtual int32_t hovered_item_set() const = 0;

    void bind_controls(ItemListEx* browser, uint32_t control);
    void refresh();
    void turn_preview(uint32_t frame_ms);

    // The camera distance of an item's preview, and of a set's.
    static float item_distance(int32_t def);
    static float set_distance(int32_t set);

private:
    void show_item(int32_t def);
    void show_set(int32_t set);
    void write_texts();
};

class ItemListExItemMenuA final : public ItemListExItemMenu
{
public:
    int32_t hovered_item() const override;
    int32_t hovered_item_set() const override;
};

class ItemListExItemMenuB final : public ItemListExItemMenu
{
public:
    int32_t hovered_item() const override;
    int32_t hovered_item_set() const override;
};

class ItemListExItemMenuC final : public ItemListExItemMenu
{
public:
    int32_t hovered_item() const override;
    int32_t hovered_item_set() const override { return 0; }
};
