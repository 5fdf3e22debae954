// The screenshot tour's step: a screen a play-through reached by clicks is
// pictured with the Print key on the gl device, the picture kept in the test
// output folder, and read back: every shown button must show the pixels of
// a caption or a pictogram, every slider whose thumb is shorter than its
// track a knob, and every text in its second look (a selected row) its
// words. Without pictures (headless) the step checks only that
// the screen is up.
#pragma once

#include "Player.h"
#include "Road.h"
#include "Script.h"

#include <functional>
#include <initializer_list>
#include <string>

namespace pack_shots {
struct Bmp;
}

namespace play::tour {

// True in a run on the gl device, where the Print key takes a picture.
extern bool pictures;

// What a leg looks for in a picture besides the buttons: empty when it is
// there, else what is missing.
using Look = std::function<std::string(const pack_shots::Bmp&)>;

// A look for marks (words, pictograms) inside the shown control of that
// name, as a list's window shows its rows.
Look shows_marks_in(std::string control);

// A look for a tab shown pressed: the ground of the shown control of the
// first name differs from that of the second, a tab not chosen.
Look stands_apart(std::string chosen, std::string other);

// The dialog of that name is shown; then its picture, kept as
// "tour-<picture>.png", and what the look asks of it.
Script shoot(Player& p, std::string dialog, std::string picture, Look look = {});

// A click on each of the buttons in turn, the dialog pictured after each
// as "<picture>-<n>".
Script pages(Player& p, const char* dialog, std::initializer_list<const char*> buttons,
             std::string picture);

// The same with tab buttons: each picture also shows the tab clicked
// pressed, apart from another of the buttons.
Script tabs(Player& p, const char* dialog, std::initializer_list<const char*> buttons,
            std::string picture);

// A new game's inn built on the plot bought, under the name its box
// proposes (the shortest way to it).
Script an_inn_built(Player& p);

// A player's inn entered, its lobby in view: the information menu shows
// the details of the hotel the view is in.
Script an_inn_entered(Player& p);

// A double click on the cell of the viewed floor: the window of what
// stands there.
Script double_click_cell(Player& p, float x, float y);

// The item window of the item on the cell, opened by a double click with
// the item menu up.
Script open_item_window(Player& p, int32_t x, int32_t y);
// The same, pictured with what the look asks and closed.
Script item_window(Player& p, int32_t x, int32_t y, std::string picture, Look look = {});

// A room of the kind drawn over the cells of the viewed floor, its window
// opened by a double click in its middle, pictured as "room-<kind>" and
// closed.
Script room_window(Player& p, const char* kind, road::Cells c);

// In an inn entered, rooms of each kind drawn side by side in the lobby,
// seven cells square, each room's window opened by a double click and
// pictured with its panel.
Script room_kinds(Player& p, std::initializer_list<const char*> kinds);
// The same in the firm in view.
Script room_windows(Player& p, std::initializer_list<const char*> kinds);

} // namespace play::tour
