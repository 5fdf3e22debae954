// The help text of the build-mode cursor and the in-use sentences.
#include "flow/Game.h"

#include "en2d/DialogResSets.h"
#include "firms/Group.h"
#include "ilib/FormatText.h"
#include "items/ItemDef.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "rooms/RoomTables.h"

#include <cstring>

// Builds the cursor's help from templates in the text section "HELPMESSAGE" and handles the
// purchases paid from the player group's cash, souvenirs and room types. The help methods choose a
// key by code, kind or item, fill in names or a number, and hand the result to set_help_text. A
// code or kind they don't handle leaves the old text standing, while a missing template empties
// it. The room methods all go through unlock_price, which also guards the index into room_unlocks.
char Game::company_name[31] = {};
char Game::company_code[9] = {};

void Game::set_help_text(const char* text)
{
    // The second line belongs to the text it came with.
    help_subtext[0] = 0;
    if (!text) {
        help_text[0] = 0;
        return;
    }
    // strncpy writes no terminator when the text fills the whole length, so the next line sets
    // one; the buffer needs help_text_size + 1 bytes.
    std::strncpy(help_text, text, help_text_size);
    help_text[help_text_size] = 0;
}

// Has to be called after set_help_text, which empties this line.
void Game::set_help_subtext(const char* text)
{
    if (!text) {
        help_subtext[0] = 0;
        return;
    }
    std::strncpy(help_subtext, text, help_text_size);
    help_subtext[help_text_size] = 0;
}

void Game::show_in_use_help(int32_t code)
{
    static const char* const keys[] = {"ItemBeingUsed",         "ItemBeingUsedInRoom",
                                       "RoomBeingUsed",         "SubRoomBeingUsed",
                                       "ItemOnObjectBeingUsed", "ItemOnObjectBeingUsedInRoom"};
    // Codes 5 to 10 pick keys 0 to 5, so 7 shows "RoomBeingUsed".
    if (code < 5 || code > 10)
        return;
    TextCollection::Entry* e = nullptr;
    if (dialog_res_sets.texts.find("HELPMESSAGE", keys[code - 5], e) && e)
        set_help_text(e->text);
    else
        set_help_text("");
}

namespace {

// The text of the key in section "HELPMESSAGE"; none when the section
// lacks it.
const char* help_text_of(const char* key)
{
    TextCollection::Entry* e = nullptr;
    return dialog_res_sets.texts.find("HELPMESSAGE", key, e) && e ? e->text : nullptr;
}

const char* type_name_of(const ItemTypeRow* t)
{
    // Falls back to the row's head name when the display name is empty.
    return t ? (t->display_name[0] ? t->display_name : t->head.name) : "";
}

// Which sentence tells how an item of the record may be placed and turned.
const char* add_object_key(const ItemDef& d, const ItemTypeRow* t)
{
    // Without a type row the letter is 0, and the type number alone decides whether the item
    // turns.
    const char letter = t ? t->placement : 0;
    const int32_t type = d.type_id, cls = d.class_id;
    const bool turns = letter != 'W' && letter != 'D' && letter != 'S' && type != 297 &&
                       type != 299 && type != 302 && type != 304;
    // Column 79 of the type row marks a special type of class 15.
    const bool special_type = t && t->column79 != 0;
    if (turns) {
        const bool special = (cls == 15 && special_type) || cls == 20 || cls == 25 || cls == 61 ||
                             cls == 62 || cls == 63 || cls == 64 || cls == 97;
        return special ? "CanAddObjectSpecial" : "CanAddObjectGeneral";
    }
    // Items that do not turn have a shorter list of special cases; class 25 is special in both.
    const bool special =
        (cls == 13 && (type == 42 || type == 45)) || (cls == 15 && type == 339) || cls == 25;
    return special ? "CanAddObjectNoRotateSpecial" : "CanAddObjectNoRotate";
}

} // namespace

void Game::show_add_object_help(int32_t kind, int32_t number)
{
    const char* key = nullptr;
    // Item sets keep this 1; only items replace it, by their type row's number plus one.
    int32_t fill = 1;
    if (kind == 1) {
        const ItemDef* d = item_res.row(number);
        if (!d)
            return;
        const ItemTypeRow* t = item_res.type_row(d->type_id);
        key = add_object_key(*d, t);
        // The type row's number column is its help number.
        fill = (t ? t->number : 0) + 1;
    } else if (kind == 2) {
        const ItemSetRow* r = item_set_res.row(number);
        if (!r)
            return;
        key = r->class_id >= 105 && r->class_id <= 110 ? "CanAddObjectSpecial"
                                                       : "CanAddObjectGeneral";
    } else {
        return;
    }
    const char* text = help_text_of(key);
    set_help_text(text ? format_text(text, fill) : "");
}

void Game::show_item_help(int32_t code, int32_t item_def, int32_t room, int32_t room_area)
{
    if (code != 3 && code != 4)
        return;
    // An unknown item is no reason to stop for code 3: its name is then left empty in the
    // sentence.
    const ItemDef* d = item_res.row(item_def);
    const ItemTypeRow* t = d ? item_res.type_row(d->type_id) : nullptr;
    if (code == 4) {
        // Only the two types that stand as a pair face each other.
        const int32_t type = d ? d->type_id : 0;
        if (type != 113 && type != 114)
            return;
        const char* text = help_text_of("NotFacingAnotherItem");
        // Each of the two names the other: 113 asks for 114, and 114 for 113.
        const ItemTypeRow* partner = item_res.type_row(type == 113 ? 114 : 113);
        set_help_text(text ? format_text(text, type_name_of(t), type_name_of(partner)) : "");
        return;
    }
    const char* text = help_text_of("DuplicatedItemType");
    const RoomArea* area = room_area_list.get(room_area);
    const Room* r = room_list.get(room);
    // The area's kind goes before the room's type, which is used only when no area is found.
    const RoomRow* kind = room_res.row(area ? area->kind : r ? r->type_code : 0);
    set_help_text(text ? format_text(text, kind ? kind->label : "", type_name_of(t)) : "");
}

namespace {

Group* player_group()
{
    // May be null, so each caller tests it before touching the cash.
    return group_list.get(group_list.player_group_number);
}

// The kind's unlock price; 0 outside 1..32 or for a kind the table lacks.
int32_t unlock_price(int32_t kind)
{
    // The bounds match room_unlocks, which is indexed by kind - 1. A price of 0 thus stands for a
    // kind that is neither locked nor for sale.
    if (kind < 1 || kind > Game::room_kinds)
        return 0;
    const RoomRow* r = room_res.row(kind);
    return r ? r->unlock_cost : 0;
}

} // namespace

bool Game::can_buy_souvenirs(int32_t n) const
{
    const Group* g = player_group();
    return g && g->cash >= static_cast<float>(n) * souvenir_price;
}

void Game::buy_souvenirs(int32_t n)
{
    Group* g = player_group();
    // A negative n would pass the cash test and then remove a negative sum, so it is refused
    // first.
    if (!g || n < 0 || !can_buy_souvenirs(n))
        return;
    g->remove_money(2, static_cast<float>(n) * souvenir_price);
    souvenirs += n;
}

bool Game::is_room_type_locked(int32_t kind) const
{
    // The price test must stand on the left: it stops a kind outside the table before the array is
    // read.
    return unlock_price(kind) >= 1 && room_unlocks[kind - 1] == 0;
}

bool Game::can_afford_room_type(int32_t kind) const
{
    const int32_t price = unlock_price(kind);
    const Group* g = player_group();
    return price >= 1 && g && g->cash >= static_cast<float>(price);
}

void Game::unlock_room_type(int32_t kind, int32_t pay)
{
    // A kind outside 1..32 has no byte to set.
    const int32_t price = unlock_price(kind);
    // A kind without a price is not marked, as is_room_type_locked already reports it as open.
    if (price < 1)
        return;
    // Scenario unlocks pass 0 and cost nothing. The cash is not tested here; can_afford_room_type
    // answers that beforehand.
    if (pay)
        if (Group* g = player_group())
            g->remove_money(5, static_cast<float>(price));
    room_unlocks[kind - 1] = 1;
}
