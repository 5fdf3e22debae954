#include "TourSteps.h"

#include "PlayInput.h"
#include "Road.h"
#include "ViewPicture.h"

#include "floors/Floor.h"

#include "dialog/DialogGroup.h"
#include "dialog/DialogManager.h"
#include "dialog/DialogSlider.h"
#include "en2d/DialogObject.h"
#include "en2d/DialogText.h"

#include "interface/PackShots.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace play::tour {

bool pictures = false;

namespace {

// A control to read back in the picture: its rectangle and what it is.
struct Mark
{
    std::string what;
    DialogRect rect;
};

// Has a look for the pointer over it or pressed: a button, not a picture.
bool is_button(const DialogObject& o)
{
    if (!o.has_flags(DialogObject::flag_mouse))
        return false;
    for (int set = 0; set < 2; ++set)
        for (int state : {DialogObject::state_over, DialogObject::state_hold})
            if (o.images[state][set] || o.frames[state][set])
                return true;
    return false;
}

bool inside_screen(const DialogRect& r)
{
    int32_t w = 0, h = 0;
    screen_size(w, h);
    return r.x1 >= 0 && r.y1 >= 0 && r.x2 <= w && r.y2 <= h && r.x2 - r.x1 > 2 && r.y2 - r.y1 > 2;
}

// Whether o would take the pointer at (x, y), as the groups route its
// movement: a group offers it to its members from the last; deepest is the
// object that takes it.
bool takes(const DialogObject& o, int32_t x, int32_t y, const DialogObject*& deepest)
{
    const bool own = (o.is_mouse_sensitive() && o.contains_point(x, y)) || o.blocks_input();
    if (o.kind == DialogGroup::kind_group) {
        if (!o.is_enabled())
            return false;
        const auto& g = static_cast<const DialogGroup&>(o);
        if (!o.has_flags(DialogObject::flag_crop_child) || o.contains_point(x, y))
            for (uint32_t i = g.member_count(); i-- > 0;)
                if (const DialogObject* m = g.member_at(i); m && takes(*m, x, y, deepest))
                    return true;
    }
    if (own)
        deepest = &o;
    return own;
}

bool in_line(const DialogObject* a, const DialogObject* b)
{
    for (; a; a = parent_of(a))
        if (a == b)
            return true;
    return false;
}

// Not covered by another window: what takes the pointer at its centre is
// the button, something in it, or a window it stands in.
bool uncovered(const DialogObject& o)
{
    const DialogObject* deepest = nullptr;
    takes(dialog_manager.root, (o.rect.x1 + o.rect.x2) / 2, (o.rect.y1 + o.rect.y2) / 2, deepest);
    return !deepest || in_line(deepest, &o) || in_line(&o, deepest);
}

// The shown buttons and selected texts under o, which lie on the screen
// and under no other window.
void gather(DialogObject* o, std::vector<Mark>& buttons, std::vector<Mark>& knobs,
            std::vector<Mark>& selected)
{
    if (!o || !o->is_shown())
        return;
    if (inside_screen(o->rect) && uncovered(*o)) {
        if (is_button(*o))
            buttons.push_back({describe(o), o->rect});
        // A thumb shorter than its track shows as a knob on it.
        if (o->kind == DialogSlider::kind_slider) {
            const DialogRect& t = static_cast<DialogSlider*>(o)->thumb().rect;
            if (t.x2 - t.x1 < o->rect.x2 - o->rect.x1 || t.y2 - t.y1 < o->rect.y2 - o->rect.y1)
                knobs.push_back({describe(o), o->rect});
        }
        if (o->kind == DialogText::kind_text) {
            auto* t = static_cast<DialogText*>(o);
            const char* words = t->get_text();
            if (t->get_active_set() == 1 && words && *words)
                selected.push_back({describe(o) + " \"" + words + "\"", o->rect});
        }
    }
    if (o->kind != DialogGroup::kind_group)
        return;
    auto* g = static_cast<DialogGroup*>(o);
    for (uint32_t i = 0; i < g->member_count(); ++i)
        gather(g->member_at(i), buttons, knobs, selected);
}

bool far_apart(uint32_t a, uint32_t b)
{
    int d = 0;
    for (int s = 0; s < 24; s += 8)
        d += std::abs(pack_shots::channel(a, s) - pack_shots::channel(b, s));
    return d > 90;
}

// The colours inside the rectangle, without its border, and how often.
std::map<uint32_t, int> colours_in(const pack_shots::Bmp& shot, const DialogRect& r)
{
    std::map<uint32_t, int> count;
    const int x1 = r.x1 + 1, y1 = r.y1 + 1, x2 = std::min<int>(r.x2 - 1, shot.width),
              y2 = std::min<int>(r.y2 - 1, shot.height);
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x)
            ++count[shot.at(x, y)];
    return count;
}

// The commonest colour of the count, and the count's total.
uint32_t ground_of(const std::map<uint32_t, int>& count, int& total)
{
    uint32_t ground = 0;
    int most = 0;
    total = 0;
    for (const auto& [colour, n] : count) {
        total += n;
        if (n > most)
            most = n, ground = colour;
    }
    return ground;
}

// Marks stand out from the rectangle's ground: pixels far from its
// commonest colour, at least one in two hundred of its inside.
bool shows_marks(const pack_shots::Bmp& shot, const DialogRect& r)
{
    const std::map<uint32_t, int> count = colours_in(shot, r);
    int total = 0;
    const uint32_t ground = ground_of(count, total);
    int marks = 0;
    for (const auto& [colour, n] : count)
        if (far_apart(colour, ground))
            marks += n;
    return marks >= 3 && marks * 200 >= total;
}

std::string shot_name(int n)
{
    char name[32];
    std::snprintf(name, sizeof name, "Tavrin-%03d.BMP", n);
    return name;
}

int shots_taken(const std::filesystem::path& folder)
{
    int n = 0;
    while (std::filesystem::exists(folder / shot_name(n)))
        ++n;
    return n;
}

} // namespace

Look shows_marks_in(std::string control)
{
    return [control](const pack_shots::Bmp& shot) -> std::string {
        const DialogObject* o = shown_control(control.c_str());
        if (!o)
            return control + " is not shown";
        return shows_marks(shot, o->rect) ? "" : control + " shows nothing";
    };
}

Look stands_apart(std::string chosen, std::string other)
{
    return [chosen, other](const pack_shots::Bmp& shot) -> std::string {
        const DialogObject* a = shown_control(chosen.c_str());
        const DialogObject* b = shown_control(other.c_str());
        if (!a || !b)
            return chosen + " or " + other + " is not shown";
        int total = 0;
        const uint32_t ga = ground_of(colours_in(shot, a->rect), total);
        const uint32_t gb = ground_of(colours_in(shot, b->rect), total);
        return far_apart(ga, gb) ? "" : "the chosen " + chosen + " looks as " + other + " does";
    };
}

Script shoot(Player& p, std::string dialog, std::string picture, Look look)
{
    PLAY(p.wait_for([&] { return shown_control(dialog.c_str()) != nullptr; }, 30,
                    "the screen " + dialog));
    if (!pictures) {
        co_await frames(3);
        co_return;
    }
    const DrawnFrames drawn;
    // The pointer away from the controls, where it raises no help box over
    // them: between the top bar's figures.
    pointer_to(330, 30);
    co_await frames(3); // drawn as it stands
    std::vector<Mark> buttons, knobs, selected;
    for (uint32_t i = 0; i < dialog_manager.root.member_count(); ++i)
        gather(dialog_manager.root.member_at(i), buttons, knobs, selected);
    // The program's working folder is its install folder.
    const std::filesystem::path folder = "ScreenShot";
    const int before = shots_taken(folder);
    PLAY(p.press(SDL_SCANCODE_PRINTSCREEN));
    const std::filesystem::path file = folder / shot_name(before);
    PLAY(p.wait_for([&] { return std::filesystem::exists(file); }, 10, "the picture " + picture));
    const pack_shots::Bmp shot = pack_shots::read_bmp(file.string());
    PLAY_REQUIRE(shot.width > 0, "the picture " << file << " reads back");
    pack_shots::keep_png(shot, "tour-" + picture + ".png");
    std::string blank;
    for (const Mark& b : buttons)
        if (!shows_marks(shot, b.rect))
            blank += "\n  the button " + b.what + " shows neither words nor a pictogram";
    for (const Mark& k : knobs)
        if (!shows_marks(shot, k.rect))
            blank += "\n  the slider " + k.what + " shows no knob";
    for (const Mark& s : selected)
        if (!shows_marks(shot, s.rect))
            blank += "\n  the selected " + s.what + " is blank";
    if (look)
        if (const std::string missing = look(shot); !missing.empty())
            blank += "\n  " + missing;
    PLAY_REQUIRE(blank.empty(), picture << ":" << blank);
    p.note("pictured " + picture);
}

// A click on each of the buttons in turn, the screen pictured after each.
Script pages(Player& p, const char* dialog, std::initializer_list<const char*> buttons,
             std::string picture)
{
    int n = 1;
    for (const char* b : buttons) {
        PLAY(p.click(b));
        PLAY(shoot(p, dialog, picture + "-" + std::to_string(n++)));
    }
}

Script tabs(Player& p, const char* dialog, std::initializer_list<const char*> buttons,
            std::string picture)
{
    const std::vector<const char*> all(buttons);
    for (size_t i = 0; i < all.size(); ++i) {
        PLAY(p.click(all[i]));
        PLAY(shoot(p, dialog, picture + "-" + std::to_string(i + 1),
                   stands_apart(all[i], all[i == 0 ? 1 : 0])));
    }
}

// A player's inn entered, its lobby in view: the information menu shows
// the details of the hotel the view is in.
Script an_inn_built(Player& p)
{
    PLAY(road::start_a_game(p));
    PLAY(road::buy_plot(p));
    PLAY(p.click("CreateBuildingButton"));
    PLAY(p.click("LandModeMenuAddFirmButton"));
    PLAY(p.click("LandModeMenuInnMenuButton"));
    PLAY(p.click("LandFirmMenuFirmGroupButton"));
    PLAY(road::click_bought_plot(p));
    PLAY(p.click("FirmNameMenuConfirmButton"));
    PLAY(p.wait_for([] { return road::player_inn() != nullptr; }, 10, "the inn built"));
}

Script an_inn_entered(Player& p)
{
    PLAY(an_inn_built(p));
    PLAY(road::enter_inn(p));
}

// A double click on the cell of the viewed floor: the window of what
// stands there.
Script double_click_cell(Player& p, float x, float y)
{
    Floor* f = viewed_floor();
    int32_t sx = 0, sy = 0;
    PLAY_REQUIRE(f && screen_of_cell(*f, x, y, sx, sy), "cell " << x << ", " << y << " in view");
    PLAY(p.click_world(sx, sy, 0, 2));
}

Script open_item_window(Player& p, int32_t x, int32_t y)
{
    if (!shown_control("ItemMenu"))
        PLAY(p.click("ItemButton"));
    if (shown_control("ItemListExCloseButton"))
        PLAY(p.click("ItemListExCloseButton"));
    // A person standing before the item takes the click: the player tries
    // another point of the item's cell.
    const float points[][2] = {{0.5f, 0.5f}, {0.25f, 0.25f}, {0.75f, 0.75f}, {0.25f, 0.75f}};
    for (const auto& at : points) {
        Floor* f = viewed_floor();
        int32_t sx = 0, sy = 0;
        if (f && screen_of_cell(*f, float(x) + at[0], float(y) + at[1], sx, sy))
            PLAY(p.hover_world(sx, sy));
        PLAY(double_click_cell(p, float(x) + at[0], float(y) + at[1]));
        for (int k = 0; k < 10 && !shown_control("ItemDetail") && !shown_control("UnitDetail"); ++k)
            co_await frames(1);
        if (shown_control("ItemDetail"))
            break;
        if (shown_control("UnitDetail"))
            PLAY(p.press(SDL_SCANCODE_ESCAPE));
    }
    PLAY(p.wait_for([] { return shown("ItemDetail"); }, 10, "the item window"));
}

Script item_window(Player& p, int32_t x, int32_t y, std::string picture, Look look)
{
    PLAY(open_item_window(p, x, y));
    PLAY(shoot(p, "ItemDetail", picture, std::move(look)));
    PLAY(p.click("ItemDetailCloseButton"));
    PLAY(p.wait_for([] { return !shown_control("ItemDetail"); }, 10, "the item window closed"));
}

// Rooms of each kind drawn side by side in the lobby, seven cells square,
// each room's window opened by a double click and pictured with its panel.
Script room_kinds(Player& p, std::initializer_list<const char*> kinds)
{
    PLAY(an_inn_entered(p));
    PLAY(room_windows(p, kinds));
}

Script room_window(Player& p, const char* kind, road::Cells c)
{
    PLAY(road::draw_room(p, kind, c));
    PLAY(double_click_cell(p, float(c.x1 + c.x2) / 2.0f + 0.5f, float(c.y1 + c.y2) / 2.0f + 0.5f));
    std::string picture = std::string("room-") + kind;
    for (char& ch : picture)
        ch = ch == ' '    ? '-'
             : ch == '\'' ? 's'
                          : char(std::tolower(static_cast<unsigned char>(ch)));
    PLAY(shoot(p, "RoomDetail", picture));
    PLAY(p.click("RoomDetailCloseButton"));
}

Script room_windows(Player& p, std::initializer_list<const char*> kinds)
{
    int32_t slot = 0;
    for (const char* kind : kinds) {
        const int32_t x = 3 + 8 * (slot % 4), y = 5 + 8 * (slot / 4);
        ++slot;
        PLAY(room_window(p, kind, {x, y, x + 6, y + 6}));
    }
}

} // namespace play::tour
