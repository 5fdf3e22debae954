/*
 * Lets the player page through the dishes of one course that suit a restaurant's cuisine, and put
 * them on or take them off its menu. The cuisine and course decide the list in dishes, position
 * picks from it, and the chosen dish decides the model; update() then writes the texts and preview
 * from that state. show() takes room and cuisine from the room detail window and rebuilds the
 * list, so show_dish() has to come after it to keep its selection.
 */
#include "detail/i_fooddetail.h"

#include "detail/i_foodmenu.h"
#include "detail/i_roomdetail.h"
#include "en/GameSys.h"
#include "en2d/DialogObject.h"
#include "ilib/FormatText.h"
#include "items/ItemTables.h"
#include "menu/i_menuset.h"
#include "menu/i_previewshow.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "rooms/RoomKinds.h"
#include "tables/FoodTables.h"

#include <cmath>

namespace {

constexpr int food_menu_menu = 39;
constexpr int32_t restaurant_kind = 2;

const char* const course_names[5] = {"FoodDetailBreakfastButton", "FoodDetailAppetizersButton",
                                     "FoodDetailSoupsButton", "FoodDetailMainCoursesButton",
                                     "FoodDetailDessertsButton"};

const FoodRow* food_row(int32_t n)
{
    // Records count from 1; 0 means no dish and gives null, as does a number past the table.
    return n >= 1 && n <= food_res.count ? food_res.row(n) : nullptr;
}

const char* or_empty(const char* s)
{
    return s ? s : "";
}

} // namespace

// The room detail window's room when it is a restaurant; 0 otherwise.
int32_t shown_restaurant_room()
{
    MenuSet* s = menu_manager.menu_set;
    if (!s || !s->room_detail.is_visible())
        return 0;
    const Room* r = s->room_detail.shown_room();
    const Layout* l = r ? r->layout_of() : nullptr;
    // Both the layout's kind and the object's class must agree, so a nonzero result names a room
    // that restaurant() can cast; show() relies on this when it reads the cuisine.
    return l && l->kind == restaurant_kind && dynamic_cast<const RoomKind2*>(r) ? r->number : 0;
}

FoodDetail::FoodDetail() = default;

FoodDetail::~FoodDetail()
{
    FoodDetail::release();
}

bool FoodDetail::create(uint32_t parent)
{
    release();
    if (!create_dialog("FoodDetail", parent)) {
        release();
        return false;
    }
    for (int i = 0; i < 5; ++i)
        course_buttons[i] = find_in(dialog, course_names[i]);
    prev_button = find_in(dialog, "FoodDetailPrevButton");
    next_button = find_in(dialog, "FoodDetailNextButton");
    add_remove_button = find_in(dialog, "FoodDetailAddRemoveButton");
    close_button = find_in(dialog, "FoodDetailCloseButton");
    name_text = find_in(dialog, "FoodDetailNameText");
    price_text = find_in(dialog, "FoodDetailPriceText");
    in_menu_text = find_in(dialog, "FoodDetailInMenuText");
    top_text = find_in(dialog, "FoodDetail_Top_Text");
    model_show = find_in(dialog, "FoodDetailModelShow");
    set_course(1);
    return true;
}

// Course, cuisine and room are not reset here; show() sets the last two again and rebuilds the
// list for the course that was kept.
void FoodDetail::release()
{
    preview.reset();
    for (uint32_t& b : course_buttons)
        b = 0;
    prev_button = next_button = add_remove_button = close_button = 0;
    name_text = price_text = in_menu_text = top_text = model_show = 0;
    dishes.clear();
    from_menu = 0;
    return_page = 0;
    Menu::release();
}

RoomKind2* FoodDetail::restaurant() const
{
    return dynamic_cast<RoomKind2*>(room_list.get(room));
}

void FoodDetail::show()
{
    const int32_t r = shown_restaurant_room();
    if (r == 0)
        return;
    set_room(r);
    cuisine = restaurant()->cuisine;
    collect_dishes();
    refresh_course_buttons();
    Menu::show();
}

void FoodDetail::collect_dishes()
{
    dishes.clear();
    // One bit per cuisine, wrapped at 32: cuisine 3 tests bit value 8, and cuisine 35 would test
    // the same bit.
    const uint32_t bit = 1u << (static_cast<uint32_t>(cuisine) % 32u);
    for (int32_t n = 1; n <= food_res.count; ++n) {
        const FoodRow* f = food_res.row(n);
        if (f->on_menu && (f->cuisine_mask & bit) && f->type == course)
            dishes.push_back(static_cast<uint16_t>(n));
    }
    // Also right for an empty list: position becomes 1 but dish becomes 0, which the other methods
    // read as nothing to show.
    select_dish(1);
}

void FoodDetail::select_dish(int32_t n)
{
    position = n;
    // Position is 1-based and the vector 0-based: with dishes 4, 9 and 17, n = 2 picks 9, while 0
    // or 4 picks no dish.
    dish =
        n >= 1 && n <= static_cast<int32_t>(dishes.size()) ? dishes[static_cast<size_t>(n - 1)] : 0;
    if (const FoodRow* f = food_row(dish)) {
        model_type = f->item;
        plate = f->flag != 0;
    } else {
        model_type = 0;
    }
}

void FoodDetail::set_course(int32_t c)
{
    // Choosing the current course again changes nothing, so the player keeps the place in the
    // list.
    if (c < 1 || c > courses || c == course)
        return;
    course = c;
    collect_dishes();
    refresh_course_buttons();
}

void FoodDetail::refresh_course_buttons()
{
    // Course 6 passes set_course() but has no button, so all five are switched off for it.
    for (int32_t k = 1; k <= 5; ++k) {
        DialogObject* b = object_of(course_buttons[k - 1]);
        if (!b)
            continue;
        const bool on = k == course;
        if (b->state_bit() != on)
            b->set_option_flag1(on);
    }
}

void FoodDetail::show_dish(int32_t c, int32_t t, int32_t d)
{
    if (d < 1 || d > food_res.count)
        return;
    // Assigned directly because set_course() returns early for an unchanged course and would leave
    // the list of the previous cuisine.
    cuisine = c;
    course = t;
    collect_dishes();
    refresh_course_buttons();
    // A dish that is not listed for this cuisine and course falls back to the first entry.
    int32_t at = 1;
    for (size_t i = 0; i < dishes.size(); ++i)
        if (dishes[i] == d) {
            at = static_cast<int32_t>(i) + 1;
            break;
        }
    select_dish(at);
}

const char* FoodDetail::price_text_of(float price)
{
    // An infinite or NaN price is written as zero.
    return format_amount_text(std::isfinite(price) ? price : 0.0, 1);
}

void FoodDetail::update()
{
    if (!is_visible())
        return;
    RoomKind2* r = restaurant();
    if (!r)
        return;
    // Asked of the room on each update, so a change made in process() shows here without a
    // separate refresh.
    const bool on_menu = dish && r->has_food_on_menu(dish);
    if (DialogObject* b = object_of(add_remove_button)) {
        if (dish == 0) {
            b->hide();
        } else {
            b->show();
            b->set_option_flag1(on_menu);
        }
    }
    set_control_text(top_text, or_empty(cuisine_res.texts.get(r->cuisine, 1)));
    if (dish) {
        set_control_text(name_text, or_empty(food_res.texts.get(dish, 0)));
        set_control_text(price_text, price_text_of(r->dish_price(dish)));
        set_control_text(in_menu_text, format_text(or_empty(section_text("FOODDETAIL", "InMenu")),
                                                   on_menu ? 1 : 2));
    } else {
        set_control_text(name_text, "");
        set_control_text(price_text, "");
        set_control_text(in_menu_text, "");
    }
    update_preview();
}

void FoodDetail::update_preview()
{
    // Two dishes with the same model keep one preview. With model 0 the old preview is dropped and
    // none is built.
    if (preview && preview->first_type != model_type)
        preview.reset();
    int32_t rect[4];
    // While the control yields no rectangle nothing is created, and the next update tries again.
    if (!preview && model_type != 0 && item_res.row(model_type) &&
        preview_show::rect(model_show, rect)) {
        preview = std::make_unique<PreviewObjectItem>();
        preview->setup(rect[0], rect[1], rect[2], rect[3], model_type, true);
        CameraView v{};
        preview->get_camera_state(v);
        v.heading = preview_heading;
        v.pitch = preview_pitch;
        v.distance = preview_distance;
        preview->set_camera_state(v);
        // The plate joins the dish as a second item; if no item has that name, the dish is shown
        // alone.
        if (plate)
            if (const int32_t p = item_res.find("Plate01"))
                preview->add_item(p, false);
    }
    if (!preview)
        return;
    preview_show::turn(*preview, model_show);
}

void FoodDetail::process()
{
    if (!is_visible())
        return;
    const int32_t count = static_cast<int32_t>(dishes.size());
    for (int32_t k = 1; k <= 5; ++k)
        if (clicked(course_buttons[k - 1])) {
            set_course(k);
            // Stops here because set_course() may have rebuilt dishes, which makes the count taken
            // above out of date.
            return;
        }
    if (clicked(prev_button)) {
        // Wraps at the start: with 3 dishes, going back from 1 gives 3. A single dish wraps onto
        // itself and is not selected again.
        const int32_t p = position - 1 < 1 ? count : position - 1;
        if (p != position)
            select_dish(p);
    } else if (clicked(next_button)) {
        // Wraps at the end: with 3 dishes, 3 + 1 gives 1. The count test below keeps an empty list
        // from selecting.
        const int32_t p = position + 1 > count ? 1 : position + 1;
        if (count > 0 && p != position)
            select_dish(p);
    } else if (DialogObject* b = object_of(add_remove_button); b && b->left_pressed()) {
        RoomKind2* r = restaurant();
        if (r && dish) {
            if (r->has_food_on_menu(dish))
                r->remove_food_from_menu(dish);
            else
                r->add_food_to_menu(dish);
        }
    } else if (clicked(close_button)) {
        hide();
        // When opened from the food menu, closing returns there. The menu is shown before its page
        // is set, and the page is restored only if the menu still has that many; clearing
        // from_menu keeps a later close from reopening it.
        if (from_menu) {
            menu_manager.show_menu(food_menu_menu);
            from_menu = 0;
            if (MenuSet* s = menu_manager.menu_set)
                if (return_page <= s->food_menu.page_count())
                    s->food_menu.set_page(return_page);
        }
    }
}
