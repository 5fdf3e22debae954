// The dialog descriptions of a line-list manager under a prefix, as a
// browser's description holds them: six lists ("<p>OneLineList" to
// "<p>FiveLineList" of 1 to 5 lines and "<p>ManyLineList" with its window,
// slider and arrows), lines of three buttons with a picture and a caption,
// the scrolling list's row "<p>LinePanel", and "<p>ListManager".
#pragma once

#include "MenuFixture.h"
#include "dialog/DialogSlider.h"

#include <deque>
#include <initializer_list>
#include <string>

namespace menu_test {

// Fills the store it is given with descriptions that refer to each other by name. Every name
// passed on points into kept_, so those pointers are valid only while this object lives. The store
// is held by reference and must outlive it too.
class LineListsTree
{
public:
    explicit LineListsTree(DialogStore& s, std::string prefix) : s_(s), p_(std::move(prefix)) {}

    const char* name(const std::string& suffix) { return keep(p_ + suffix); }

    // The manager's description; its name.
    const char* build()
    {
        static const char* const buttons[3] = {"LineFirstButton", "LineSecondButton",
                                               "LineThirdButton"};
        static const char* const lines[5] = {"FirstLine", "SecondLine", "ThirdLine", "FourthLine",
                                             "FifthLine"};
        static const char* const words[5] = {"One", "Two", "Three", "Four", "Five"};
        for (int b = 0; b < 3; ++b) {
            // Buttons sit at x 0, 40 and 80, each 36 wide, so the third ends at 116, inside the
            // 120-wide line.
            DialogDesc& d = add(2, name(buttons[b]), b * 40, 0, 36, 36);
            // Children are linked by interned name, so a parent can list them before their own
            // descriptions are added below. All three buttons share one picture and one caption
            // description.
            d.add_child(dialog_res_sets.intern(name("ButtonTexture")));
            d.add_child(dialog_res_sets.intern(name("ButtonText")));
        }
        add(1, name("ButtonTexture"), 0, 0, 36, 36);
        add(3, name("ButtonText"), 0, 0, 36, 36);
        for (int l = 0; l < 5; ++l) {
            // Lines stack 40 apart: the fifth starts at y 160 and ends at 200, just above the
            // captions at 210.
            DialogDesc& d = group(name(lines[l]), {}, 0, l * 40, 120, 40);
            for (const char* b : buttons)
                d.add_child(dialog_res_sets.intern(name(b)));
        }
        // This reference is still used after many further adds, so the store must not move
        // descriptions as it grows.
        DialogDesc& manager = group(name("ListManager"), {}, 0, 0, 160, 240);
        for (int k = 0; k < 5; ++k) {
            const std::string w = words[k];
            DialogDesc& list = group(name(w + "LineList"), {}, 0, 0, 160, 240);
            // The word's index sets the line count: k = 2 is "Three" and takes FirstLine to
            // ThirdLine, then its caption as the last child.
            for (int l = 0; l <= k; ++l)
                list.add_child(dialog_res_sets.intern(name(lines[l])));
            list.add_child(dialog_res_sets.intern(name(w + "LineListText")));
            add(3, name(w + "LineListText"), 0, 210, 160, 20);
            manager.add_child(dialog_res_sets.intern(name(w + "LineList")));
        }
        group(name("ManyLineList"),
              {name("ManyLineListWindow"), name("ManyLineListSlider"), name("ManyLineListUpButton"),
               name("ManyLineListDownButton"), name("ManyLineListText")},
              0, 0, 160, 240);
        group(name("ManyLineListWindow"), {"STD_Scroll_Space"}, 0, 0, 120, 200);
        // This name carries no prefix, so trees with different prefixes on one store would all add
        // the same one.
        group("STD_Scroll_Space", {}, 0, 0, 120, 0);
        // The slider fills y 20 to 180 between the two 20-high arrows, so the column matches the
        // window's height of 200.
        DialogDesc& slider = add(7, name("ManyLineListSlider"), 130, 20, 20, 160);
        slider.size2 = {0, 0};
        add(1, name("ManyLineListUpButton"), 130, 0, 20, 20);
        add(1, name("ManyLineListDownButton"), 130, 180, 20, 20);
        add(3, name("ManyLineListText"), 0, 210, 160, 20);
        manager.add_child(dialog_res_sets.intern(name("ManyLineList")));
        DialogDesc& panel = group(name("LinePanel"), {}, 0, 0, 120, 40);
        for (const char* b : buttons)
            panel.add_child(dialog_res_sets.intern(name(b)));
        return name("ListManager");
    }

private:
    DialogDesc& add(int32_t kind, const char* n, int32_t x, int32_t y, int32_t w, int32_t h)
    {
        return s_.add(kind, n, x, y, w, h, mouse_flags);
    }
    DialogDesc& group(const char* n, std::initializer_list<const char*> children, int32_t x,
                      int32_t y, int32_t w, int32_t h)
    {
        return s_.add(2, n, x, y, w, h, mouse_flags, children);
    }
    // Equal text gives back the same pointer, found by a linear search.
    const char* keep(const std::string& s)
    {
        for (const std::string& k : kept_)
            if (k == s)
                return k.c_str();
        kept_.push_back(s);
        return kept_.back().c_str();
    }

    DialogStore& s_;
    std::string p_;
    // A deque's push_back leaves existing elements in place; a vector could move short strings and
    // break the pointers already handed out.
    std::deque<std::string> kept_; // stable while more are added
};

} // namespace menu_test
