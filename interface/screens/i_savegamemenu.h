// Menu 44, the game save screen: the saves of the save list, newest first;
// a new save or an overwrite (after a question) goes through the name box,
// where the player types the save's name. The photo albums' and the video
// recording's folders are copied beside a save that was written.
#pragma once

#include "screens/i_loadgamemenu.h"

#include <cstdint>

// The name box: Save, Exit and the name entry; a target of 0 makes a new
// save. Enter saves like the Save button; Esc and Exit close it.
class SaveGameBox : public Menu
{
public:
    uint32_t save_button = 0, exit_button = 0, comment_input = 0;
    int32_t target = 0;
    ModalHold modal;
    PauseHold pause;

    SaveGameBox();
    ~SaveGameBox() override;

    // Made at the root it shows at once.
    bool create(uint32_t parent) override;
    void release() override;
    void process() override;
    void show() override;
    void hide() override;
    // Keeps the name entry the box's input while the box is shown.
    void update();
    void set_comment(const char* text);
    const char* comment() const;
    // Writes the running game into the target (a new save for 0); false
    // when nothing was written, and then no folder is copied.
    bool save();
};

class SaveGameMenu : public GameFileScreen
{
public:
    SaveGameBox box;

    SaveGameMenu();
    ~SaveGameMenu() override;

    bool create(uint32_t parent) override;
    void release() override;
    void process() override;
    void show() override;
    void update();
    // The box for a target entry (0: a new save), shown at the root.
    void open_box(int32_t target_entry);

    static ListRecord* make_row(Menu& list);
};
