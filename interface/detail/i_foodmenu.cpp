/*
 * Shows the menu of the restaurant in the room detail window as two pages of three slots, and
 * turns clicks into changes to that room. show binds the room, then sets page, style and fonts;
 * after that update fills the slots and slot_refs, and process reads slot_refs to tell which dish
 * a click meant. The room is reached through restaurant, which gives null once another room is in
 * the window, so style, font and remove clicks then do nothing. A page turn or a new selection is
 * only stored by process and appears at the next update.
 */
#include "detail/i_foodmenu.h"

#include "detail/i_fooddetail.h"
#include "dialog/DialogManager.h"
#include "en2d/DialogObject.h"
#include "en2d/DialogText.h"
#include "ilib/FormatText.h"
#include "menu/i_menuset.h"
#include "rooms/Room.h"
#include "rooms/RoomKinds.h"
#include "tables/FoodTables.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

int32_t shown_restaurant_room();

namespace {

constexpr int food_detail_menu = 38;

const char* or_empty(const char* s)
{
    return s ? s : "";
}

// The style row's fonts: page title, dish name, price, highlight.
int32_t style_font(int32_t style, int32_t n)
{
    // Style rows count from 1, fonts from 0 to 3. A result of 0 is no font: font_name gives null
    // for it and set_font then leaves the control's font alone.
    if (style < 1 || style > food_menu_res.count || n < 0 || n > 3)
        return 0;
    int32_t v = 0;
    // The four bytes are copied, not read through a cast pointer, so card needs no int32_t
    // alignment; font 2 comes from bytes 8 to 11.
    std::memcpy(&v, food_menu_res.row(style)->card + 4 * n, sizeof v);
    return v;
}

const char* font_name(int32_t row)
{
    return row >= 1 && row <= food_font_res.count ? food_font_res.texts.get(row, 0) : nullptr;
}

void set_font(uint32_t control, int32_t font_row)
{
    DialogText* t = nullptr;
    const char* name = font_name(font_row);
    if (name && dialog_manager.find_text(control, t))
        t->set_font_by_name(name);
}

void show_if(uint32_t control, bool on)
{
    DialogObject* o = Menu::object_of(control);
    if (!o)
        return;
    if (on && !o->is_active())
        o->show();
    else if (!on && o->is_active())
        o->hide();
}

} // namespace

bool MenuDishRef::is_valid() const
{
    // Table rows count from 1, so a cleared reference, all zeros, fails here and stands for no
    // dish.
    return cuisine >= 1 && cuisine <= cuisine_res.count && course >= 1 &&
           course <= food_type_res.count && dish >= 1 && dish <= food_res.count;
}

bool FoodMenu::create(uint32_t parent)
{
    release();
    if (!create_dialog("FoodMenu", parent)) {
        release();
        return false;
    }
    title_font_button = find_in(dialog, "FoodMenuTitleFontButton");
    content_font_button = find_in(dialog, "FoodMenuContentFontButton");
    style_button = find_in(dialog, "FoodMenuBackgroundTextureButton");
    view_button = find_in(dialog, "FoodMenuViewDetailsButton");
    add_button = find_in(dialog, "FoodMenuAddCourseButton");
    remove_button = find_in(dialog, "FoodMenuRemoveCourseButton");
    prev_button = find_in(dialog, "FoodMenuPrevButton");
    next_button = find_in(dialog, "FoodMenuNextButton");
    close_button = find_in(dialog, "FoodMenuCloseButton");
    title = find_in(dialog, "FoodMenu_title");
    const char* const page_names[sides] = {"FoodMenuPageLeft", "FoodMenuPageRight"};
    for (int s = 0; s < sides; ++s) {
        // Parents are found before children: the page, then the record, then its two texts. The
        // same child names are used on both pages and in each record, so only the parent tells
        // them apart.
        pages[s] = find_in(dialog, page_names[s]);
        page_texture[s] = find_in(pages[s], "FoodMenuPageTexture");
        page_title[s] = find_in(pages[s], "FoodMenuPageTitleText");
        for (int j = 0; j < slots; ++j) {
            char name[32];
            std::snprintf(name, sizeof name, "FoodMenuPageRecord%02d", j + 1);
            records[s][j] = find_in(pages[s], name);
            name_texts[s][j] = find_in(records[s][j], "FoodMenuPageRecordNameText");
            price_texts[s][j] = find_in(records[s][j], "FoodMenuPageRecordPriceText");
        }
    }
    return true;
}

void FoodMenu::release()
{
    title_font_button = content_font_button = style_button = 0;
    view_button = add_button = remove_button = prev_button = next_button = close_button = 0;
    title = 0;
    for (int s = 0; s < sides; ++s) {
        pages[s] = page_texture[s] = page_title[s] = 0;
        for (int j = 0; j < slots; ++j) {
            records[s][j] = name_texts[s][j] = price_texts[s][j] = 0;
            slot_refs[s][j].clear();
        }
    }
    left_page = page_total = 0;
    selection.clear();
    // With these at 0 the first apply_fonts after a new create sets its fonts instead of skipping
    // them as already applied.
    applied_style = applied_title_font = applied_content_font = 0;
    name_font = price_font = highlight_font = 0;
    Menu::release();
}

RoomKind2* FoodMenu::restaurant() const
{
    // Only while the room detail window shows this restaurant.
    const int32_t shown = shown_restaurant_room();
    return shown && shown == room ? dynamic_cast<RoomKind2*>(room_list.get(room)) : nullptr;
}

int32_t FoodMenu::page_count() const
{
    const int32_t shown = shown_restaurant_room();
    const auto* r = shown ? dynamic_cast<const RoomKind2*>(room_list.get(shown)) : nullptr;
    return r ? r->menu_row_count() : 0;
}

int32_t FoodMenu::set_page(int32_t p)
{
    page_total = page_count();
    // The left page of the last spread: pages pair as 1-2, 3-4, 5-6, so 5 pages and 6 pages both
    // give 5, and 0 pages give 0. A p beyond that is pulled back, and an odd p stays odd unless
    // the menu is empty.
    const int32_t last = page_total % 2 == 1 || page_total == 0 ? page_total : page_total - 1;
    left_page = std::min(p, last);
    return left_page;
}

void FoodMenu::show()
{
    const int32_t r = shown_restaurant_room();
    if (r == 0)
        return;
    // The room comes first: current_style and current_font read it through restaurant, which is
    // null until room matches the window.
    set_room(r);
    set_page(1);
    refresh_style(0);
    refresh_fonts(0, 0);
    Menu::show();
}

void FoodMenu::hide()
{
    selection.clear();
    Menu::hide();
}

int32_t FoodMenu::current_style() const
{
    const RoomKind2* r = restaurant();
    // A style is kept for each cuisine, and the cuisine counts from 1. The 0 given without a
    // restaurant or for a cuisine out of range is ignored by apply_style.
    return r && r->cuisine >= 1 && r->cuisine <= RoomKind2::cuisines ? r->menu_style[r->cuisine - 1]
                                                                     : 0;
}

void FoodMenu::refresh_style(int32_t s)
{
    apply_style(s == 0 ? current_style() : s);
}

void FoodMenu::apply_style(int32_t s)
{
    if (s < 1 || s > food_menu_res.count)
        return;
    if (DialogObject* o = object_of(page_texture[0]))
        o->set_picture_by_name(or_empty(food_menu_res.texts.get(s, 0)));
    if (DialogObject* o = object_of(page_texture[1]))
        o->set_picture_by_name(or_empty(food_menu_res.texts.get(s, 1)));
    applied_style = s;
    for (int side = 0; side < sides; ++side) {
        set_font(page_title[side], style_font(s, 0));
        for (int j = 0; j < slots; ++j) {
            set_font(name_texts[side][j], style_font(s, 1));
            set_font(price_texts[side][j], style_font(s, 2));
        }
    }
    // Kept because update sets the slot fonts again on each run, choosing between these two and
    // the highlight font.
    name_font = style_font(s, 1);
    price_font = style_font(s, 2);
    highlight_font = style_font(s, 3);
}

void FoodMenu::cycle_style()
{
    RoomKind2* r = restaurant();
    if (!r)
        return;
    // The room picks the next style and may refuse it; the book changes only after set_menu_style
    // accepts, so the two stay in step.
    const int32_t next = r->next_menu_style();
    if (r->set_menu_style(next))
        apply_style(next);
}

int32_t FoodMenu::current_font(bool title_font) const
{
    const RoomKind2* r = restaurant();
    if (!r || r->cuisine < 1 || r->cuisine > RoomKind2::cuisines)
        return 0;
    return title_font ? r->title_font[r->cuisine - 1] : r->content_font[r->cuisine - 1];
}

void FoodMenu::refresh_fonts(int32_t t, int32_t c)
{
    apply_fonts(t == 0 ? current_font(true) : t, c == 0 ? current_font(false) : c);
}

void FoodMenu::apply_fonts(int32_t t, int32_t c)
{
    // A font of 0 or less means none is chosen, and one equal to the last applied here is skipped.
    if (t > 0 && t != applied_title_font) {
        for (uint32_t text : page_title)
            set_font(text, t);
        applied_title_font = t;
    }
    if (c > 0 && c != applied_content_font) {
        for (int side = 0; side < sides; ++side)
            for (int j = 0; j < slots; ++j) {
                set_font(name_texts[side][j], c);
                set_font(price_texts[side][j], c);
            }
        applied_content_font = c;
    }
}

void FoodMenu::cycle_font(bool title_font, bool content_font)
{
    RoomKind2* r = restaurant();
    if (!r)
        return;
    // With both flags set only the title font moves on. The 0 passed for the other font makes
    // refresh_fonts look up its current value.
    if (title_font) {
        const int32_t next = r->next_title_font();
        if (r->set_title_font(next))
            refresh_fonts(next, 0);
    } else if (content_font) {
        const int32_t next = r->next_content_font();
        if (r->set_content_font(next))
            refresh_fonts(0, next);
    }
}

void FoodMenu::refresh_buttons()
{
    show_if(view_button, selection.is_valid());
    show_if(remove_button, selection.is_valid());
    // Left pages are odd and a turn moves two. With 5 pages and left_page 3, 4 < 5 shows the next
    // button; at 5, 6 < 5 hides it. process tests the same limit as left_page + 2 <= page_total.
    show_if(prev_button, left_page > 1);
    show_if(next_button, left_page + 1 < page_total);
}

bool FoodMenu::get_anchor_rect(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const
{
    const DialogObject* o = object_of(add_button);
    return o && o->is_active() && screen_rect(add_button, x1, y1, x2, y2);
}

void FoodMenu::update()
{
    if (!is_visible())
        return;
    refresh_buttons();
    RoomKind2* r = restaurant();
    if (!r)
        return;
    set_control_text(title, or_empty(cuisine_res.texts.get(r->cuisine, 1)));
    for (int side = 0; side < sides; ++side) {
        const int32_t p = left_page + side;
        int32_t first = 0, last = 0;
        // An empty menu has left_page 0, so the left side has no page to ask for and comes out
        // blank.
        const int32_t course = p >= 1 ? r->menu_course_of(p, first, last) : 0;
        set_control_text(page_title[side], course >= 1 && course <= food_type_res.count
                                               ? or_empty(food_type_res.texts.get(course, 0))
                                               : "");
        for (int j = 0; j < slots; ++j) {
            const int32_t dish = p >= 1 ? r->menu_dish_at(p, j) : 0;
            MenuDishRef& ref = slot_refs[side][j];
            // An empty slot must lose its reference too, or the dish of an earlier page would stay
            // in slot_refs.
            if (dish == 0) {
                hide_control(records[side][j]);
                ref.clear();
                continue;
            }
            show_control(records[side][j]);
            ref.set(r->cuisine, course, dish);
            // Compared by dish, not by slot, so the highlight stays with the selected dish when
            // pages are turned away and back.
            const bool lit = selection.is_valid() && selection.equals(ref);
            set_font(name_texts[side][j], lit ? highlight_font : name_font);
            set_font(price_texts[side][j], lit ? highlight_font : price_font);
            set_control_text(name_texts[side][j], or_empty(food_res.texts.get(dish, 0)));
            const float price = r->dish_price(dish);
            // A price that is infinite or not a number is shown as 0.
            set_control_text(price_texts[side][j],
                             format_amount_text(std::isfinite(price) ? price : 0.0, 2));
        }
    }
}

void FoodMenu::process()
{
    if (!is_visible())
        return;
    MenuSet* set = menu_manager.menu_set;
    if (clicked(title_font_button)) {
        cycle_font(true, false);
    } else if (clicked(content_font_button)) {
        cycle_font(false, true);
    } else if (clicked(style_button)) {
        cycle_style();
    } else if (clicked(view_button)) {
        if (selection.is_valid() && set) {
            // A copy, because hide clears selection: if opening the detail window closes this
            // menu, show_dish still gets the chosen dish and not zeros.
            const MenuDishRef chosen = selection;
            menu_manager.show_menu(food_detail_menu);
            set->food_detail.show_dish(chosen.cuisine, chosen.course, chosen.dish);
        }
    } else if (clicked(add_button)) {
        if (set) {
            set->food_detail.from_menu = 1;
            set->food_detail.return_page = left_page;
        }
        menu_manager.show_menu(food_detail_menu);
    } else if (clicked(remove_button)) {
        RoomKind2* r = restaurant();
        if (selection.is_valid() && r) {
            r->remove_food_from_menu(selection.dish);
            // Counts the pages again after the removal: if 5 pages become 4, left_page 5 drops
            // back to 3.
            set_page(left_page);
            selection.clear();
        }
    } else if (clicked(prev_button)) {
        if (left_page - 2 > 0)
            set_page(left_page - 2);
    } else if (clicked(next_button)) {
        if (left_page + 2 <= page_total)
            set_page(left_page + 2);
    } else if (clicked(close_button)) {
        hide();
    } else {
        for (int side = 0; side < sides; ++side)
            for (int j = 0; j < slots; ++j) {
                if (!clicked(records[side][j]))
                    continue;
                // The reference was stored by update, so it names what the player sees. Clicking
                // the selected dish again deselects it.
                const MenuDishRef& ref = slot_refs[side][j];
                if (ref.is_valid() && ref.equals(selection))
                    selection.clear();
                else if (ref.is_valid())
                    selection.assign(ref);
                else
                    selection.clear();
                return;
            }
    }
}
