// Page 6 of the hotel details in its editor mode: a private copy of a
// package whose class, items, values, layouts, price and name the player
// sets; OK stores it in the firm, new or over the edited one.
#include "detail/i_infosubmenuduzavdetails.h"
#include "detail/i_infosubmenuduzavdetails_util.h"
#include "dialog/DialogGroup.h"
#include "dialog/DialogManager.h"
#include "en2d/DialogObject.h"
#include "en2d/DialogText.h"
#include "firms/Firm.h"
#include "firms/FirmTables.h"
#include "firms/Package.h"
#include "ilib/FormatText.h"
#include "ilib/Misc.h"
#include "rooms/Layout.h"
#include "rooms/RoomTables.h"

#include <cstring>
#include <string>

using namespace duzav_details;

namespace {

constexpr int32_t price_step = 10;
constexpr int32_t max_price = 50000;
// Kept apart from 0, which means the entry passes, and from the check codes that set_status turns
// into PackageErr texts.
constexpr int32_t status_item_help = -1;

// Items count from 1. An edit_item of 0, meaning none chosen, therefore gives null, which the
// callers test.
const PackItemRecord* item_row(int32_t j)
{
    return j >= 1 && j <= pack_item_res.count ? pack_item_res.row(j) : nullptr;
}

// Gives an empty string when the class table is absent or n lies outside it.
std::string class_name(int32_t n)
{
    const PackClassRes* classes = pack_item_res.pack_class;
    const PackClassRecord* r = classes && n >= 1 && n <= classes->count ? classes->row(n) : nullptr;
    return r ? name_of(r->name, sizeof r->name) : std::string();
}

// A layout of 0 or one beyond the list gives the caller's replacement text, so an entry without a
// layout can still be shown.
std::string layout_title(int32_t n, const char* none)
{
    const Layout* l = n >= 1 && n <= layout_list.count() ? layout_list.get(n) : nullptr;
    return l ? l->name_text() : std::string(none);
}

// The keyboard goes down the chain of groups to the last control.
void focus_chain(std::initializer_list<uint32_t> chain)
{
    DialogGroup* parent = nullptr;
    for (uint32_t handle : chain) {
        DialogObject* o = Menu::object_of(handle);
        if (!o)
            return;
        // The first handle is focused through the manager and the later ones through their parent
        // group. A child that already has the focus is left alone, so repeated refreshes don't set
        // it again.
        if (!parent)
            dialog_manager.focus_dialog(o);
        else if (parent->focus != handle)
            parent->set_input_child(o);
        // The kind is checked before the cast; a control that isn't a group ends the chain, since
        // it can't hold a next one.
        parent = o->kind == DialogGroup::kind_group ? static_cast<DialogGroup*>(o) : nullptr;
        if (!parent)
            return;
    }
}

// The typed name, as the edit field holds it.
const char* typed_name(uint32_t edit)
{
    // The kind test guards the cast to DialogText. A missing or different control gives null, and
    // OK then keeps the name the copy has.
    const DialogObject* o = Menu::object_of(edit);
    return o && o->kind == 3 ? static_cast<const DialogText*>(o)->get_text() : nullptr;
}

} // namespace

// Reads edit_source, which the caller must set first: 0 starts a new package, another value is the
// number of the firm's package to copy.
void InfoSubMenuDuzavDetails::start_package_edit()
{
    const Firm* f = firm();
    if (!f)
        return;
    // Dropped first, so that a source that can't be found leaves no copy. The editor's show and
    // process methods both stop when there is none.
    edit_package.reset();
    if (edit_source != 0) {
        const Package* source = f->get_package(edit_source);
        if (!source)
            return;
        edit_package = std::make_unique<Package>();
        // The edits go to this copy, so the firm's package stays as it is until OK assigns the
        // copy back.
        edit_package->assign(*source);
    } else {
        edit_package = std::make_unique<Package>();
        // A new package gets a default name with the next count: a firm with three packages gets
        // the number 4 in it.
        edit_package->firm = static_cast<int16_t>(f->number);
        edit_package->set_name(
            format_text(text_of("ISM_03_07", "NewPackageName"), f->package_count() + 1));
    }
    set_text(name_edit, name_of(edit_package->name, sizeof edit_package->name));
    // With no class chosen, show_package_editor hides all item rows and the detail group until a
    // class button is clicked.
    edit_class = 0;
    edit_item = 0;
    std::snprintf(status_text, sizeof status_text, "%s", text_of("ISM_03_07", "PackageEmpty"));
}

void InfoSubMenuDuzavDetails::show_package_editor()
{
    show_control(package_editor);
    const Firm* f = firm();
    if (!f || !edit_package)
        return;
    const Package& p = *edit_package;
    focus_chain({dialog, panel_groups[6], package_editor, name_edit});
    set_text(price_text, format_text(text_of("ISM_03_07", "PriceValue"), p.price));
    set_text(cost_text, format_text(text_of("ISM_03_07", "EstCostValue"), p.evaluate(nullptr, 0)));
    // There are ten buttons but package_classes classes; buttons beyond that count get an empty
    // text.
    for (int n = 1; n <= 10; ++n) {
        const uint32_t b = class_buttons[n - 1];
        if (n <= package_classes) {
            set_text(b, class_name(n));
            set_text_set(b, n == edit_class ? 1 : 0);
        } else {
            set_text(b, "");
        }
    }
    show_if(detail_group, edit_item != 0);
    // row counts the items of the chosen class, not all items: if items 3 and 7 belong to it, they
    // take rows 0 and 1. process_package_editor walks the items by the same tests, and the two
    // must stay alike or a click would reach the wrong item.
    int row = 0;
    if (edit_class != 0) {
        for (int32_t j = 1; j <= package_items && row < package_rows; ++j) {
            const PackItemRecord* t = item_row(j);
            if (!t || t->item_class != edit_class)
                continue;
            // Entry numbers count from 1 and 0 means the item isn't in the package. A check of 0
            // means the entry passes; another result marks its name and description with text set
            // 1.
            const int32_t entry = p.find_entry(j);
            const int32_t check = entry ? p.check_entry(entry) : 0;
            const PackageEntry* e = entry ? p.get_entry(entry) : nullptr;
            show_control(type_buttons[row]);
            if (DialogObject* o = object_of(type_buttons[row]))
                o->set_option_flag1(e != nullptr);
            show_control(type_texts[row]);
            set_text(type_texts[row], name_of(t->head.name, sizeof t->head.name));
            set_text_set(type_texts[row], e && check != 0 ? 1 : 0);
            if (e) {
                show_control(type_detail_texts[row]);
                set_text(type_detail_texts[row], entry_text(*e));
                set_text_set(type_detail_texts[row], check != 0 ? 1 : 0);
            } else {
                hide_control(type_detail_texts[row]);
            }
            // The detail controls are filled while the walk passes the selected item, as its
            // record and entry are at hand here.
            if (j == edit_item && e) {
                const int32_t maxima[2] = {t->max1, t->max2};
                const int32_t values[2] = {e->value1, e->value2};
                for (int k = 0; k < 2; ++k) {
                    // A maximum of 0 means the item has no such value, so its text and both
                    // buttons are hidden.
                    const bool shown = maxima[k] != 0;
                    show_if(para_texts[k], shown);
                    show_if(para_inc[k], shown);
                    show_if(para_dec[k], shown);
                    if (shown) {
                        // The text differs by value and item: the first value of item 7 uses the
                        // key PackagePara1_7.
                        const std::string key =
                            std::string(k == 0 ? "PackagePara1_" : "PackagePara2_") +
                            std::to_string(j);
                        set_text(para_texts[k],
                                 format_text(text_of("ISM_03_07", key.c_str()), values[k]));
                    }
                }
                show_if(layout_name_text, t->needs_layout != 0);
                show_if(layout_prev, t->needs_layout != 0);
                show_if(layout_next, t->needs_layout != 0);
                if (t->needs_layout)
                    set_text(layout_name_text, layout_title(e->layout, text_of("ISM_03_07", "NA")));
            }
            ++row;
        }
    }
    // Hides the rows that the class doesn't fill, or all of them when no class is chosen, so none
    // are left over from an earlier class.
    for (; row < package_rows; ++row) {
        hide_control(type_buttons[row]);
        hide_control(type_texts[row]);
        hide_control(type_detail_texts[row]);
    }
    set_text(status_control, status_text);
}

// Composes the message into status_text and touches no control; show_package_editor writes it out,
// so it outlasts refreshes until another action replaces it.
void InfoSubMenuDuzavDetails::set_status(int32_t code, int32_t item, const Package& p,
                                         int32_t entry)
{
    std::string s;
    if (code == 0) {
        s = text_of("ISM_03_07", "PackageOK");
    } else if (code == status_item_help) {
        s = text_of("ISM_03_07", "PackageItemHelp");
    } else {
        const PackageEntry* e = p.get_entry(entry);
        const PackItemRecord* t = item_row(item);
        const RoomRow* kind = t && t->room_kind != 0 ? room_res.row(t->room_kind) : nullptr;
        // Code 4 gives the key PackageErr4. The layout and room names are both passed to the text,
        // and each is empty when the entry or the item's room kind is missing.
        const std::string key = "PackageErr" + std::to_string(code);
        const std::string layout = e ? layout_title(e->layout, "") : std::string();
        const std::string room = kind ? name_of(kind->name, sizeof kind->name) : std::string();
        s = format_text(text_of("ISM_03_07", key.c_str()), layout.c_str(), room.c_str());
    }
    std::snprintf(status_text, sizeof status_text, "%s", s.c_str());
}

void InfoSubMenuDuzavDetails::process_package_editor()
{
    Firm* f = firm();
    if (!f)
        return;
    // Comes before the test for a copy, so that an open popup is handled even without one.
    popup.process();
    if (!edit_package)
        return;
    Package& p = *edit_package;
    // Clamped to 0 and max_price: from 49995 a step up gives 50000, and from 5 a step down gives
    // 0.
    if (clicked_or_held(price_inc))
        p.set_price(Misc::clamp(p.price + price_step, 0, max_price));
    if (clicked_or_held(price_dec))
        p.set_price(Misc::clamp(p.price - price_step, 0, max_price));
    if (clicked(ok_button)) {
        // The typed name first, so that a named copy always has its entries checked.
        const char* typed = typed_name(name_edit);
        if (typed && typed[0])
            p.set_name(typed);
        // 0 means that the package can be stored. Otherwise the return below keeps the editor open
        // with its copy, whether or not the popup could be created.
        const int32_t r = p.first_failing_entry();
        if (r != 0) {
            if (popup.create(0)) {
                popup.mode = PopupDialog::mode_notice;
                popup.set_text(text_of("ISM_03_07", r == -1 ? "PackageEmpty" : "PackageInvalid"));
            }
            return;
        }
        // An edited package is overwritten in place and so keeps its number. A new one is added,
        // and the list's position and number are then set to it, so the list opens on the package
        // just made.
        if (edit_source != 0) {
            if (Package* target = f->get_package(edit_source))
                target->assign(p);
        } else {
            edit_source = f->add_package(p);
            package_position = f->package_position(edit_source);
            package_number = edit_source;
        }
        page_mode = mode_list;
    }
    // Leaves the copy unstored; the next start_package_edit drops it.
    if (clicked(cancel_button))
        page_mode = mode_list;
    for (int n = 1; n <= package_classes; ++n)
        if (clicked(class_buttons[n - 1])) {
            edit_class = n;
            // The chosen item belongs to the earlier class, so it is cleared, which also hides the
            // detail group.
            edit_item = 0;
            std::snprintf(status_text, sizeof status_text, "%s",
                          text_of("ISM_03_07", "PackageClassHelp"));
            break;
        }
    if (edit_class != 0) {
        int row = 0;
        for (int32_t j = 1; j <= package_items && row < package_rows; ++j) {
            const PackItemRecord* t = item_row(j);
            if (!t || t->item_class != edit_class)
                continue;
            const int32_t entry = p.find_entry(j);
            int32_t code = 0, status_entry = entry;
            bool acted = true;
            if (clicked(type_buttons[row])) {
                if (entry) {
                    // After the removal the entry number no longer stands for this item. The help
                    // code makes set_status leave it unused.
                    p.remove_entry(entry);
                    edit_item = 0;
                    code = status_item_help;
                } else {
                    // The new entry starts with zeros and is checked at once, so the status tells
                    // the player what it still lacks.
                    status_entry = p.add_entry(j, f->number, 0, 0, 0);
                    code = p.check_entry(status_entry);
                    edit_item = j;
                }
            } else if (clicked(type_texts[row]) || clicked(type_detail_texts[row])) {
                // A click on the text selects an item already in the package; for one outside it,
                // it just shows the help and leaves the selection.
                if (entry) {
                    edit_item = j;
                    code = p.check_entry(entry);
                } else {
                    code = status_item_help;
                }
            } else {
                acted = false;
            }
            if (acted) {
                set_status(code, j, p, status_entry);
                // One action ends the walk, as entry numbers may have changed with it.
                break;
            }
            ++row;
        }
    }
    // Looked up again because the walk above may have added or removed entries.
    const int32_t entry = edit_item != 0 ? p.find_entry(edit_item) : 0;
    const PackItemRecord* t = item_row(edit_item);
    if (!entry || !t)
        return;
    // Entry numbers count from 1, the vector from 0. The reference is held only while no entry is
    // added or removed.
    PackageEntry& e = p.entries[static_cast<size_t>(entry - 1)];
    // The clamp also lifts a value that starts below the minimum: with a step of 5 and a range of
    // 10 to 50, a 0 becomes 5 and then 10.
    if (clicked(para_inc[0]))
        e.value1 = static_cast<int16_t>(Misc::clamp(e.value1 + t->step1, t->min1, t->max1));
    if (clicked(para_dec[0]))
        e.value1 = static_cast<int16_t>(Misc::clamp(e.value1 - t->step1, t->min1, t->max1));
    if (clicked(para_inc[1]))
        e.value2 = static_cast<int16_t>(Misc::clamp(e.value2 + t->step2, t->min2, t->max2));
    if (clicked(para_dec[1]))
        e.value2 = static_cast<int16_t>(Misc::clamp(e.value2 - t->step2, t->min2, t->max2));
    // The search is bound to the item's room kind, so the buttons offer layouts that suit the
    // item.
    if (t->needs_layout) {
        if (clicked(layout_prev))
            e.layout = static_cast<int16_t>(f->prev_layout_of_kind(t->room_kind, e.layout, 1));
        if (clicked(layout_next))
            e.layout = static_cast<int16_t>(f->next_layout_of_kind(t->room_kind, e.layout, 1));
    }
}
