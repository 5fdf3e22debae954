// The dining-table tab of the item detail window: a decoration for the
// table's pickable slots chosen from a drop-down list, applied on confirm to
// the table, to the tables of its type in its room or to every table of its
// room, each changed slot charged.
#include "detail/i_itemdetail.h"

#include "dialog/DialogManager.h"
#include "en2d/DialogObject.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "items/ItemDining.h"
#include "items/ItemTables.h"
#include "rooms/Room.h"

#include <cstdio>

namespace {

// Class id an item's definition must have for the room-wide options to count it as a table.
constexpr int32_t dining_class = 14;
// Indexed by apply_option. The order is fixed by apply_decoration, which takes 0 as this table, 1
// as the same definition and 2 as the whole room.
const char* const option_keys[3] = {"ApplyToThisTableOnly", "ApplyToSimilarTables",
                                    "ApplyToAllTables"};

// Turns a missing text into an empty one, so the callers can pass the result on without a null
// test.
const char* text_or_empty(const char* section, const char* key)
{
    const char* t = Menu::section_text(section, key);
    return t ? t : "";
}

// Whether a drop-down is open is kept in its face control's own flag, not in a member of the
// window. A missing face counts as closed.
bool face_open(uint32_t face)
{
    const DialogObject* o = Menu::object_of(face);
    return o && o->state_bit();
}

void set_face(uint32_t face, bool open)
{
    if (DialogObject* o = Menu::object_of(face))
        o->set_option_flag1(open);
}

// The decoration picture: "Item_" and the definition's code.
void show_decoration_picture(uint32_t control, int32_t def)
{
    // A number without a definition, as when no decoration is chosen, hides the picture, so an old
    // one does not linger.
    const ItemDef* d = item_res.row(def);
    DialogObject* o = Menu::object_of(control);
    if (!d || !o) {
        Menu::hide_control(control);
        return;
    }
    char name[64];
    // The precision stops the read at the size of the name field, which may fill its array without
    // a closing zero.
    std::snprintf(name, sizeof name, "Item_%.*s", static_cast<int>(sizeof d->head.name),
                  d->head.name);
    set_button_textures(o, 0, 0x7, name, "btn_AllWall");
    Menu::show_control(control);
}

// A left click ended off the list, or the right button went down: the face closes.
bool click_elsewhere(uint32_t group)
{
    // With no list to click in, the answer is yes and the face gets closed.
    if (!Menu::object_of(group))
        return true;
    return !Menu::clicked(group) &&
           (dialog_manager.root_left_released() || dialog_manager.root_right_pressed());
}

// One line of the decoration list. prepare_dining fills it through set(), and a click writes
// straight into the window's pending choice, so the list itself reports nothing back.
class DecorationRow final : public ListRecord
{
public:
    ItemDetail* window = nullptr;
    int32_t def = 0;
    uint32_t name_text = 0, cost_label = 0, cost_text = 0, picture = 0;

    bool create(uint32_t parent) override
    {
        static const char* const n = "ItemDetailDiningTableItemSelectionScrollRecord";
        // The named controls can be looked up only once the row's dialog exists, and the base
        // class is set up last.
        if (!create_row_dialog(n, parent))
            return false;
        name_text = named_control(n, "ItemNameText");
        cost_label = named_control(n, "ItemCostText");
        cost_text = named_control(n, "ItemCostValueText");
        picture = named_control(n, "ItemPreview");
        return ListRecord::create(parent);
    }
    void set(ItemDetail* owner, int32_t type)
    {
        // A type of 0 makes the "none" row: it has no definition, so it gets the stock text and no
        // cost.
        window = owner;
        def = type;
        const ItemDef* d = item_res.row(def);
        set_control_text(name_text,
                         d ? d->display_name() : text_or_empty("ITEMDETL", "NoneDecoration"));
        if (d) {
            show_control(cost_label);
            show_control(cost_text);
            set_control_text(cost_text, ItemDetail::money_text(d->cost));
        } else {
            hide_control(cost_label);
            hide_control(cost_text);
        }
        show_decoration_picture(picture, def);
    }
    void process() override
    {
        // The window pointer is null until set() has run, so a row that is not yet filled ignores
        // clicks.
        if (!window || !is_visible() || !clicked(dialog))
            return;
        // This only records the choice and closes the list. The table stays as it is until the
        // confirm button.
        window->pending_decoration = def;
        set_face(window->decoration_face, false);
    }
};

// One line of the "apply to" list, working as the decoration rows do but storing the option
// number.
class OptionRow final : public ListRecord
{
public:
    ItemDetail* window = nullptr;
    uint8_t option = 0;
    uint32_t text = 0;

    bool create(uint32_t parent) override
    {
        static const char* const n = "ItemDetailDiningTableApplyOptionScrollRecord";
        if (!create_row_dialog(n, parent))
            return false;
        text = named_control(n, "Text");
        return ListRecord::create(parent);
    }
    void set(ItemDetail* owner, uint8_t value)
    {
        window = owner;
        option = value;
        // The remainder keeps the index within the three texts whatever value comes in.
        set_control_text(text, text_or_empty("ITEMDETL", option_keys[option % 3]));
    }
    void process() override
    {
        if (!window || !is_visible() || !clicked(dialog))
            return;
        window->apply_option = option;
        set_face(window->option_face, false);
    }
};

} // namespace

// prepare_dining casts the rows of this list to DecorationRow without a check, so this must go on
// returning that type. The same holds for the option rows below.
ListRecord* ItemDetail::make_decoration_row(Menu&)
{
    return new DecorationRow;
}

ListRecord* ItemDetail::make_option_row(Menu&)
{
    return new OptionRow;
}

void ItemDetail::decoration_types(int32_t (&out)[max_decorations], int32_t& count)
{
    count = 0;
    // The index holds definition numbers in its own order, and those start at 1. Without an index
    // the plain order is used, so position 0 gives number 1.
    const uint16_t* order = item_res.index_count >= 1 ? item_res.indexes[0].numbers : nullptr;
    // Stops at max_decorations, the size of the caller's array; further decorations are left out.
    for (int32_t i = 0; i < item_res.count && count < max_decorations; ++i) {
        const int32_t n = order ? order[i] : i + 1;
        const ItemDef* d = item_res.row(n);
        if (d && d->type_id == decoration_type)
            out[count++] = n;
    }
}

// Steps through the decorations with "none" as one more stop in the ring. With types 12, 15 and
// 20, a step up from 15 gives 20, from 20 gives 0 and from 0 gives 12; a step down from 0 gives
// 20. A pending number not in the list also leads to 0.
int32_t ItemDetail::next_decoration(int32_t step) const
{
    int32_t types[max_decorations];
    int32_t count = 0;
    decoration_types(types, count);
    // The walk meets the pending one first, then takes the one after it;
    // past the end the pending decoration is none.
    bool passed = pending_decoration == 0;
    for (int32_t k = 0; k < count; ++k) {
        const int32_t n = types[step > 0 ? k : count - 1 - k];
        if (passed)
            return n;
        passed = n == pending_decoration;
    }
    return 0;
}

void ItemDetail::prepare_dining(Item& it)
{
    // Pick 1 stands for the whole table here, although confirming sets all its tableware.
    pending_decoration = it.itempick_code(1);
    apply_option = 0;
    int32_t types[max_decorations];
    int32_t count = 0;
    decoration_types(types, count);
    set_face(decoration_face, false);
    // Row 0 is "none", so row i shows types[i - 1]: three decorations make four rows.
    decoration_list.set_row_count(1 + count);
    for (int32_t i = 0; i <= count; ++i) {
        ListRecord* r = nullptr;
        if (decoration_list.get_row(i, r) && r)
            static_cast<DecorationRow*>(r)->set(this, i == 0 ? 0 : types[i - 1]);
    }
    set_face(option_face, false);
    option_list.set_row_count(3);
    for (int32_t i = 0; i < 3; ++i) {
        ListRecord* r = nullptr;
        if (option_list.get_row(i, r) && r)
            static_cast<OptionRow*>(r)->set(this, static_cast<uint8_t>(i));
    }
}

void ItemDetail::update_dining(Item&)
{
    show_control(tabs[tab_dining]);
    // The lists follow the state of their faces, so closing a face anywhere is enough to make its
    // list vanish at the next update.
    face_open(decoration_face) ? show_control(decoration_group) : hide_control(decoration_group);
    if (const ItemDef* d = item_res.row(pending_decoration)) {
        set_control_text(decoration_face, d->display_name());
        show_control(amenity_cost_label);
        show_control(amenity_cost_text);
        set_control_text(amenity_cost_text, money_text(d->cost));
        show_decoration_picture(decoration_preview, pending_decoration);
    } else {
        set_control_text(decoration_face, text_or_empty("ITEMDETL", "NoneDecoration"));
        hide_control(amenity_cost_label);
        hide_control(amenity_cost_text);
        hide_control(decoration_preview);
    }
    face_open(option_face) ? show_control(option_group) : hide_control(option_group);
    set_control_text(option_face, text_or_empty("ITEMDETL", option_keys[apply_option % 3]));
}

void ItemDetail::process_dining(Item& it)
{
    // The rows go first: a click on one stores its choice and closes the face before the face
    // itself is examined.
    decoration_list.process();
    option_list.process();
    if (clicked(decoration_dec))
        pending_decoration = next_decoration(-1);
    else if (clicked(decoration_inc))
        pending_decoration = next_decoration(1);
    // A click on the face also lies outside the list, so it must be tested first; the test for
    // clicks elsewhere would otherwise close what the click meant to toggle.
    if (clicked(decoration_face))
        set_face(decoration_face, !face_open(decoration_face));
    else if (click_elsewhere(decoration_group))
        set_face(decoration_face, false);
    // The ends are tested before the step because the option is unsigned: 0 goes to 2, and 2 goes
    // back to 0.
    if (clicked(option_dec))
        apply_option = apply_option == 0 ? 2 : static_cast<uint8_t>(apply_option - 1);
    else if (clicked(option_inc))
        apply_option = apply_option >= 2 ? 0 : static_cast<uint8_t>(apply_option + 1);
    if (clicked(option_face))
        set_face(option_face, !face_open(option_face));
    else if (click_elsewhere(option_group))
        set_face(option_face, false);
    // Comes last, so a choice made in the same frame is already included.
    if (clicked(dining_confirm))
        apply_decoration(it);
}

void ItemDetail::apply_decoration(Item& table)
{
    // The cast skips an item that is no dining table. A pending choice of 0 is handed on like any
    // other.
    const auto take = [this](Item& it) {
        if (auto* t = dynamic_cast<ItemDiningTable*>(&it))
            t->set_all_tableware(pending_decoration);
    };
    if (apply_option == 0) {
        take(table);
        return;
    }
    // The room-wide options need a room; the single-table option above works without one.
    const Room* room = table.room_of();
    if (!room)
        return;
    // Every table of the room, or those of this table's definition.
    for (int32_t n = 1; n <= item_array.count(); ++n) {
        Item* it = item_array.get(n);
        // A build cursor's ghost is no table of the room yet.
        if (!it || it->ghost || it->room != table.room || !it->def() ||
            it->def()->class_id != dining_class)
            continue;
        if (apply_option == 1 && it->def_number != table.def_number)
            continue;
        take(*it);
    }
}
