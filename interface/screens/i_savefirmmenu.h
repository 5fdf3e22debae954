// Menu 42, the firm save screen: every saved firm file, to delete, to
// overwrite with the firm (after a question) or to add a new one; both
// saves go through the box, where the player types the description.
#pragma once

#include "screens/i_loadfirmmenu.h"

#include <cstdint>

// Save, Exit and the description; a target of 0 makes a new file. Only
// the Save button saves: Enter does not.
class SaveFirmBox : public Menu
{
public:
    uint32_t save_button = 0, exit_button = 0, comment_input = 0;
    int32_t firm = 0;
    int32_t target = 0;
    PopupDialog failure; // says that the firm could not be written
    ModalHold modal;

    SaveFirmBox();
    ~SaveFirmBox() override;

    bool create(uint32_t parent) override;
    void release() override;
    void process() override;
    void show() override;
    void hide() override;
    void update();
    void set_comment(const char* text);
    const char* comment() const;
    // Writes the firm into the target; false when nothing was written.
    bool save();
};

class SaveFirmMenu : public FirmFileScreen
{
public:
    SaveFirmBox box;

    SaveFirmMenu();
    ~SaveFirmMenu() override;

    bool create(uint32_t parent) override;
    void release() override;
    void process() override;
    void update();
    int32_t entry_at(int32_t n) const override;
    void refresh_list() override;
    void open_box(int32_t target_file);

    static ListRecord* make_row(Menu& list);
};
