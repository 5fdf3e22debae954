// Menu 58, the information menu's secret items, on two pages: the guests who
// reached full satisfaction in the player's hotels with the medals earned;
// and the medal account (earned, used, balance) with four ways into the
// unlock browser (unlock with medals, show unlocked, and the same for the
// guest-room items). When the profile unlocks something it tells this page,
// which shows what was unlocked turning in a popup.
#pragma once

#include "build/PreviewObject.h"
#include "menu/i_listrecord.h"
#include "menu/i_menu.h"
#include "menu/i_scrolllist.h"
#include "menu/i_unlockitemlist.h"

#include <cstdint>
#include <memory>

class InfoSubMenuSecretItem;

class InfoSubMenuSecretItemFullSatisfactionListRecord : public ListRecord
{
public:
    InfoSubMenuSecretItem* owner = nullptr;
    uint32_t texts[3] = {}; // date, hotel, guest

    bool create(uint32_t parent) override;
    void release() override;
    // Fills the row; the context is the owning menu.
    void tick(void* context) override;
    void process() override {}
};

class InfoSubMenuSecretItem : public Menu
{
public:
    static constexpr int page_count = 2;
    static constexpr int mode_buttons = 4;

    ScrollList full_satisfaction;
    int8_t current_page = 0;
    int8_t unlock_mode = 0; // 0 the medal view, 1..4 a list mode
    int32_t noted_item_type = 0;
    std::unique_ptr<PreviewObjectItem> item_preview;
    int32_t noted_item_set = 0;
    std::unique_ptr<PreviewObjectItemSet> item_set_preview;
    uint8_t unlock_popup_open = 0;
    uint8_t message_open = 0;
    std::unique_ptr<UnlockItemList> unlock_list;

    uint32_t page_buttons[page_count] = {};
    uint32_t page_groups[page_count] = {};
    uint32_t list_group = 0;
    uint32_t count_label = 0, count_text = 0, medals_label = 0, medals_text = 0;
    uint32_t medal_description = 0;
    uint32_t info_group = 0;
    uint32_t info_labels[3] = {}, info_numbers[3] = {};
    uint32_t info_description = 0;
    uint32_t info_buttons[mode_buttons] = {};
    uint32_t list_view = 0, list_description = 0, list_medals = 0;
    uint32_t unlock_popup = 0, popup_picture = 0, popup_name = 0, popup_text_two = 0;
    uint32_t popup_ok = 0;
    uint32_t message_popup = 0, message_text = 0, message_ok = 0;

    InfoSubMenuSecretItem();
    ~InfoSubMenuSecretItem() override;

    bool create(uint32_t parent) override;
    void release() override;
    void process() override;
    void show() override;
    void hide() override { Menu::hide(); }
    void update();

    // Fills page 0 or 1 when it changes or when forced, then shows its group.
    void select_page(int8_t page, bool force);
    // The profile unlocked an item (a) or an item set (b): the popup shows it.
    void note_unlocked_a(int32_t item);
    void note_unlocked_b(int32_t item_set);
    // Page button 1's screen rectangle; it need not be active.
    bool get_tab_rect(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2, int n) const;
    bool get_info_button_rect(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2, int n) const;
    // 0 the medal view, 1..4 the browser in that mode.
    void set_unlock_mode(int8_t mode);
    // The text of the key of "ISM_05_02" in the message popup.
    void show_message(const char* key);

    // The full-satisfaction records of the player's group, and record n (1-based).
    static int32_t record_count();
    static const struct GroupAward* record(int32_t n);
    static int32_t medals_earned();

    static ListRecord* make_full_satisfaction_row(Menu& list);

private:
    void refresh_full_satisfaction();
    void refresh_unlock_page();
    void show_item_preview();
    void show_set_preview();
    void turn(PreviewObject& p);
    void right_double_click_to_medals();
};
