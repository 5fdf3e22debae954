// Menu 48, naming a firm the player has just placed: a free default name of
// the firm's class proposed at random, the others in a combo box, the name
// field taking the keyboard, and a name another firm has refused with a
// notice. It has no cancel; while shown it counts as a modal window.
#pragma once

#include "menu/i_combobox.h"
#include "menu/i_menu.h"
#include "menu/i_popup.h"
#include "screens/i_filescreen.h"

#include <cstdint>
#include <string>
#include <vector>

class FirmNameMenu : public Menu
{
public:
    static constexpr int32_t max_candidates = 100;
    static constexpr int32_t name_chars = 32;

    PopupDialog popup; // the duplicate-name notice
    uint32_t combo_group = 0, confirm_button = 0, name_text = 0, spare = 0;
    int32_t firm = 0; // being named; 0 none
    ComboBox combo;

    FirmNameMenu();
    ~FirmNameMenu() override;

    bool create(uint32_t parent) override;
    void release() override;
    void process() override;
    void show() override;
    void hide() override;
    void update();
    void set_name_text(const char* text);
    // The firm's free default names in the table's order.
    std::vector<const char*> free_names() const;
    // The number of another firm named so (case aside, first 32
    // characters), the highest first; 0 none.
    int32_t firm_named(const char* text) const;
    // What confirm stores of a typed text: control bytes dropped.
    static std::string cleaned_name(const char* typed);

    static ListRecord* make_row(Menu& list);

private:
    ModalHold modal; // while shown
    void choose_row(int32_t row);
    void confirm();
};
