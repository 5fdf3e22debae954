// The unlock browser of the secret-item page: item class, then item type,
// then the items or item sets of the type that the profile treats as
// lockable, either those not unlocked yet (modes 1 and 3, a click spends a
// medal on one) or those already unlocked (modes 2 and 4, browsing only).
// Modes 1 and 2 use the profile's first unlock list and the "NeedUnlock"
// flag, 3 and 4 its second list and "ExtraGuestRoomItem". A class with one
// such type skips the type list: its entries appear in list two. The host
// owns the panel, chooses the mode and drives it; the collecting rules are
// plain functions over the tables.
#pragma once

#include "menu/i_menu.h"
#include "menu/i_unlocklists.h"

#include <cstdint>
#include <memory>

class UnlockItemList;

namespace unlock_lists {

constexpr int32_t max_values = line_lists::max_values;

// Whether the item or item set is listed in the mode.
bool item_listed(int32_t mode, int32_t item);
bool set_listed(int32_t mode, int32_t set);
// The collections, each into an array of max_values; the number taken.
int32_t collect_classes(int32_t mode, int32_t* out);
int32_t collect_types(int32_t mode, int32_t item_class, int32_t* out);
// The listed items and sets of the type, each sorted by cost, then code
// without regard to case.
void collect_entries(int32_t mode, int32_t type, int32_t* items, int32_t& item_count, int32_t* sets,
                     int32_t& set_count);
// The type of the class that has the mode's flag and content when it is
// the only one; 0 otherwise.
int32_t single_type(int32_t mode, int32_t item_class);
// "Common", "Modern", "Classic"; empty for the other styles.
const char* style_word(int32_t style);

} // namespace unlock_lists

class UnlockListsOf : public UnlockItemListLineLists
{
public:
    UnlockItemList& list() const;
};

class UnlockClassLineLists final : public UnlockListsOf
{
public:
    void fill() override;
    void on_click(int32_t index) override;
    void on_leave() override {}
    void on_hover(int32_t) override {}
    void entry_name(int32_t value, char* out, int32_t size) override;
    void picture_key(int32_t value, char* out, int32_t size) override;
    void fallback_key(int32_t value, char* out, int32_t size) override;
    void style_text(int32_t, char* out, int32_t size) override;
    int caption_kind() override { return caption_names; }
};

class UnlockTypeLineLists final : public UnlockListsOf
{
public:
    void fill() override;
    void on_click(int32_t index) override;
    void on_leave() override {}
    void on_hover(int32_t) override {}
    void entry_name(int32_t value, char* out, int32_t size) override;
    void picture_key(int32_t value, char* out, int32_t size) override;
    void fallback_key(int32_t value, char* out, int32_t size) override;
    void style_text(int32_t, char* out, int32_t size) override;
    int caption_kind() override { return caption_names; }
};

// Lists one and two: the items of a type, or its item sets when it has any.
class UnlockItemLineLists : public UnlockListsOf
{
public:
    static constexpr int32_t kind_items = 0;
    static constexpr int32_t kind_sets = 1;
    int32_t list_kind = kind_items;

    void fill() override;
    void on_click(int32_t index) override;
    void on_leave() override;
    void on_hover(int32_t index) override;
    void entry_name(int32_t value, char* out, int32_t size) override;
    void picture_key(int32_t value, char* out, int32_t size) override;
    void fallback_key(int32_t value, char* out, int32_t size) override;
    void style_text(int32_t value, char* out, int32_t size) override;
    int caption_kind() override { return caption_styles; }

    virtual int32_t listed_type() const = 0;
    virtual void set_chosen_item(int32_t v) = 0;
    virtual int32_t chosen_item() const = 0;
    virtual void set_chosen_set(int32_t v) = 0;
    virtual int32_t chosen_set() const = 0;
    virtual void click_item(int32_t index) = 0;
    virtual void click_set(int32_t index) = 0;
    virtual void leave_items() = 0;
    virtual void leave_sets() = 0;
    virtual void hover_item(int32_t index) = 0;
    virtual void hover_set(int32_t index) = 0;
};

// Lists one (List 1: the chosen type) and two (List 2: the chosen class's
// single type), each on its own choices of the owning list.
template <int32_t List> class UnlockItemLineListsOf : public UnlockItemLineLists
{
public:
    int32_t listed_type() const override;
    void set_chosen_item(int32_t v) override;
    int32_t chosen_item() const override;
    void set_chosen_set(int32_t v) override;
    int32_t chosen_set() const override;
    void click_item(int32_t index) override;
    void click_set(int32_t index) override;
    void leave_items() override;
    void leave_sets() override;
    void hover_item(int32_t index) override;
    void hover_set(int32_t index) override;
};

class UnlockItemLineListsOne final : public UnlockItemLineListsOf<1>
{};

class UnlockItemLineListsTwo final : public UnlockItemLineListsOf<2>
{};

class UnlockItemList : public Menu
{
public:
    // One list's choices: of the item and the set at most one is not 0.
    struct Choice
    {
        int32_t item = 0, set = 0, hover_item = 0, hover_set = 0;
    };

    uint32_t class_part = 0, type_part = 0, list_one = 0, list_two = 0;
    uint32_t class_manager = 0, type_manager = 0, one_manager = 0, two_manager = 0;
    std::unique_ptr<UnlockClassLineLists> class_lists;
    std::unique_ptr<UnlockTypeLineLists> type_lists;
    std::unique_ptr<UnlockItemLineListsOne> one_lists;
    std::unique_ptr<UnlockItemLineListsTwo> two_lists;
    int32_t unlock_mode = 0; // 1..4, written by the host
    int32_t chosen_class = 0, chosen_type = 0;
    Choice one, two;

    UnlockItemList() = default;
    ~UnlockItemList() override;

    // False when a needed control is missing under the host's control.
    bool create(uint32_t parent) override;
    // Forgets the controls and the managers; the mode and choices stay.
    void release() override;
    void process() override;
    void show() override;
    void refresh() {}

    void reset();
    void set_class(int32_t c);
    void set_type(int32_t t);
    void clear_all();
    void clear_type_list();
    void clear_list_one();
    void clear_list_two();
    void refresh_all();
    void refresh_class_list();
    void refresh_type_list();
    void refresh_list_one();
    void refresh_list_two();
    bool has_single_type() const;
    int32_t single_type() const;
    // A click on an entry of list one or two: spends a medal in modes 1 and
    // 3, then starts over.
    void unlock_choice_one();
    void unlock_choice_two();
    // List 1's or list 2's choices.
    Choice& choice_of(int32_t list) { return list == 1 ? one : two; }

    static void set_chosen_item(Choice& c, int32_t v);
    static void set_chosen_set(Choice& c, int32_t v);
    static void set_hover_item(Choice& c, int32_t v);
    static void set_hover_set(Choice& c, int32_t v);

private:
    bool bind_class_part();
    bool bind_type_part();
    bool bind_list_one();
    bool bind_list_two();
    void unlock_choice(const Choice& c);
};
