// Menu 40, the layout save screen: the saved layout files the firm's type
// allows, to delete, to overwrite (after a question) or to add a new one.
// Both saves go through the box, where the player picks one of the firm's
// layouts or all of them and types the file's description.
#pragma once

#include "screens/i_loadlayoutmenu.h"

#include <cstdint>
#include <vector>

class SaveLayoutBox;

// A row of the box: the room kind and the name of a firm's layout, or (row
// 0) all of its layouts.
class SaveLayoutBoxPanelRecord : public ListRecord
{
public:
    SaveLayoutBox* owner = nullptr;
    uint32_t kind_text = 0, name_text = 0;

    ~SaveLayoutBoxPanelRecord() override;

    bool create(uint32_t parent) override;
    void release() override;
    void tick(void* context) override;
    void process() override;
    void highlight_on() override;
    void highlight_off() override;

    // The layout the row stands for: 0 for all.
    int32_t layout() const;

private:
    void set_look(uint32_t set);
};

class SaveLayoutBox : public Menu
{
public:
    ScrollList list;
    std::vector<int32_t> layouts; // the firm's layout numbers, sorted
    uint32_t panel_group = 0, window = 0, slider = 0, up = 0, down = 0;
    uint32_t save_button = 0, exit_button = 0, comment_input = 0;
    int32_t firm = 0;
    int32_t selected = 0; // layout number, 0 all
    int32_t target = 0;   // library number, 0 a new file
    ModalHold modal;
    PauseHold pause;

    SaveLayoutBox();
    ~SaveLayoutBox() override;

    // Made at the root it shows at once.
    bool create(uint32_t parent) override;
    void release() override;
    // Refills the list while the box is shown.
    void tick(void*) override;
    void process() override;
    void show() override;
    void hide() override;
    // Keeps the comment the box's input while the box is shown.
    void update();

    // The firm's layouts again, by room kind, then by name whatever the
    // case; the rows one more for all.
    void refill();
    // The file's description into the comment.
    void set_comment(int32_t file);
    const char* comment() const;
    // Writes the chosen layouts into the target; false when nothing was
    // written.
    bool save();

    static ListRecord* make_row(Menu& list);

private:
    void back_to_screen();
};

class SaveLayoutMenu : public LayoutFileScreen
{
public:
    enum : uint8_t
    {
        pending_none = 0,
        pending_delete = 1,
        pending_overwrite = 2,
    };

    SaveLayoutBox box;

    SaveLayoutMenu();
    ~SaveLayoutMenu() override;

    bool create(uint32_t parent) override;
    void release() override;
    void process() override;
    void update();
    // The box for a file (0: a new one), shown at the root; the screen
    // hides behind it.
    void open_box(int32_t target_file);

    static ListRecord* make_row(Menu& list);
    static ListRecord* make_room_type_row(Menu& list);
};
