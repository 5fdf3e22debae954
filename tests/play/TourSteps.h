// The screenshot tour's step: a screen a play-through reached by clicks is
// pictured with the Print key on the gl device, the picture kept in the test
// output folder, and read back: every shown button must show the pixels of
// a caption or a pictogram, every slider whose thumb is shorter than its
// track a knob, and every text in its second look (a selected row) its
// words. Without pictures (headless) the step checks only that
// the screen is up.
#pragma once

#include "Player.h"
#include "Script.h"

#include <functional>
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

// The dialog of that name is shown; then its picture, kept as
// "tour-<picture>.png", and what the look asks of it.
Script shoot(Player& p, std::string dialog, std::string picture, Look look = {});

} // namespace play::tour
