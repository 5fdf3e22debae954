// Page 6 of the hotel details in its list mode: the firm's holiday packages
// one at a time, browsed with previous and next, switched on and off, and
// deleted after a question.
#include "detail/i_infosubmenuduzavdetails.h"
#include "detail/i_infosubmenuduzavdetails_util.h"
#include "firms/Firm.h"
#include "firms/Package.h"
#include "ilib/FormatText.h"
#include "ilib/Misc.h"
#include "rooms/Layout.h"

#include <string>

using namespace duzav_details;

namespace duzav_details {

// An entry's description: the item's own text with its two values and layout.
std::string entry_text(const PackageEntry& e)
{
    // The range is checked before the list is asked, so a layout of 0 falls through to the NA
    // text.
    const Layout* l =
        e.layout >= 1 && e.layout <= layout_list.count() ? layout_list.get(e.layout) : nullptr;
    const std::string layout = l ? l->name_text() : std::string(text_of("ISM_03_07", "NA"));
    // Item 3 uses the key PackageDetail3. Both values and the layout name are passed whatever the
    // item, so each text must take its arguments in this order.
    const std::string key = "PackageDetail" + std::to_string(e.item);
    return format_text(text_of("ISM_03_07", key.c_str()), e.value1, e.value2, layout.c_str());
}

} // namespace duzav_details

bool IM_PackageListRecord::create(uint32_t parent)
{
    char plain[64];
    // The row's dialog must exist first, since the look-ups below search in it; a failure here
    // ends the creation.
    if (!create_row_dialog(layout_name("IM_PackageListRecord", plain, sizeof plain), parent))
        return false;
    ListRecord::create(parent);
    texts[0] = find_named(dialog, "IM_PackageListRecordText");
    alt_look_control = find_named(dialog, "IM_PackageListRecord_BG");
    return true;
}

void IM_PackageListRecord::tick(void* context)
{
    // take_owner must come first, as it provides the owner that the second test uses.
    if (!take_owner(context) || !owner->firm())
        return;
    // Looked up by number on each tick rather than kept, so the row holds no pointer to a package
    // that may since have been deleted.
    const Package* p = owner->current_package();
    // Rows count from 0 and entries from 1. Without an entry the row keeps its text.
    const PackageEntry* e = p ? p->get_entry(index + 1) : nullptr;
    if (e)
        set_text(texts[0], entry_text(*e));
}

ListRecord* InfoSubMenuDuzavDetails::make_package_entry_row(Menu&)
{
    return new IM_PackageListRecord;
}

void InfoSubMenuDuzavDetails::find_package_controls()
{
    const uint32_t panel = panel_groups[6];
    // The list view and the editor lie side by side in the same panel; refresh_packages hides both
    // and shows one. The controls of each are searched below its own group.
    package_list_view = find_named(panel, "InfoSubMenuDuzavDetailPackageListGroup");
    package_editor = find_named(panel, "InfoSubMenuDuzavDetailPackageEditGroup");
    const uint32_t v = package_list_view;
    const uint32_t frame = find_named(v, "IM_PackageListGroup");
    package_entry_list.init(make_package_entry_row, find_named(frame, "IM_PackageListWindow"),
                            find_named(frame, "IM_PackageListSlider"),
                            find_named(frame, "IM_PackageListButtonUp"),
                            find_named(frame, "IM_PackageListButtonDown"), 0, 0, 0);
    package_entry_list.set_style(ScrollList::style_odd_rows);
    new_package_button = find_named(v, "IM_PackageListNewPackageB");
    edit_package_button = find_named(v, "IM_PackageListEditPackageB");
    delete_package_button = find_named(v, "IM_PackageListDelPackageB");
    prev_package_button = find_named(v, "IM_PackageListNumPrevB");
    next_package_button = find_named(v, "IM_PackageListNumNextB");
    available_button = find_named(v, "IM_PackageListAvailableB");
    package_number_text = find_named(v, "IM_PackageListPackageNumberT");
    package_title_text = find_named(v, "IM_PackageListTitleT");
    package_price_text = find_named(v, "IM_PackageListPriceT");
    package_cost_text = find_named(v, "IM_PackageListCostT");
    package_bought_text = find_named(v, "IM_PackageListCustomerBoughtT02");

    const uint32_t e = package_editor;
    name_edit = find_named(e, "IM_PackageEditPackageNameEdit");
    price_text = find_named(e, "IM_PackageEditPriceValueText");
    price_inc = find_named(e, "IM_PackageEditPriceIncB");
    price_dec = find_named(e, "IM_PackageEditPriceDecB");
    cost_text = find_named(e, "IM_PackageEditEstCostValueText");
    ok_button = find_named(e, "IM_PackageEditOkB");
    cancel_button = find_named(e, "IM_PackageEditCancelB");
    status_control = find_named(e, "IM_PackageEditStatusText");
    // All ten buttons are looked up even if there are fewer classes, because show_package_editor
    // has to blank the spare ones.
    for (int i = 0; i < 10; ++i)
        class_buttons[i] = find_numbered(e, "IM_PackageEditClassB", i + 1);
    for (int i = 0; i < package_rows; ++i) {
        type_buttons[i] = find_numbered(e, "IM_PackageEditTypeB", i + 1);
        type_texts[i] = find_numbered(e, "IM_PackageEditTypeText", i + 1);
        type_detail_texts[i] = find_numbered(e, "IM_PackageEditTypeDetailText", i + 1);
    }
    detail_group = find_named(e, "IM_PackageEditDetailGroup");
    const uint32_t d = detail_group;
    // Index 0 goes with value1 and index 1 with value2 of an entry; the editor relies on this
    // pairing when it shows and changes them.
    para_texts[0] = find_named(d, "IM_PackageEditPara1Text");
    para_inc[0] = find_named(d, "IM_PackageEditPara1IncB");
    para_dec[0] = find_named(d, "IM_PackageEditPara1DecB");
    para_texts[1] = find_named(d, "IM_PackageEditPara2Text");
    para_inc[1] = find_named(d, "IM_PackageEditPara2IncB");
    para_dec[1] = find_named(d, "IM_PackageEditPara2DecB");
    layout_name_text = find_named(d, "IM_PackageEditLayoutNameText");
    layout_prev = find_named(d, "IM_PackageEditLayoutPrevB");
    layout_next = find_named(d, "IM_PackageEditLayoutNextB");
}

// A package_number of 0 means that none is selected. The pointer refers to the firm's own package,
// so it must be fetched again after a removal.
Package* InfoSubMenuDuzavDetails::current_package() const
{
    const Firm* f = firm();
    return f && package_number != 0 ? f->get_package(package_number) : nullptr;
}

void InfoSubMenuDuzavDetails::reset_package_position()
{
    const Firm* f = firm();
    if (!f)
        return;
    // Positions count from 1, with 0 for a firm without packages. The number is derived from the
    // position, so the two are set together.
    package_position = f->package_count() != 0 ? 1 : 0;
    package_number = f->package_at_position(package_position);
}

void InfoSubMenuDuzavDetails::refresh_packages()
{
    // Both views are hidden before one is shown, so a change of mode leaves no trace of the other.
    hide_control(package_list_view);
    hide_control(package_editor);
    if (page_mode == mode_list)
        show_package_list();
    else if (page_mode == mode_edit)
        show_package_editor();
}

void InfoSubMenuDuzavDetails::show_package_list()
{
    const Firm* f = firm();
    if (!f)
        return;
    show_control(package_list_view);
    const Package* p = current_package();
    // A package in use, or no package at all, hides the edit and delete buttons.
    const bool editable = p && p->not_in_use();
    show_if(edit_package_button, editable);
    show_if(delete_package_button, editable);
    // Without a package the title is empty and the figures are 0, so the texts of the one shown
    // before don't remain.
    set_text(package_title_text, p ? name_of(p->name, sizeof p->name) : std::string());
    set_text(package_price_text, format_text(text_of("ISM_03_07", "ListPrice"), p ? p->price : 0));
    set_text(package_cost_text,
             format_text(text_of("ISM_03_07", "ListCost"), p ? p->evaluate(nullptr, 0) : 0));
    set_text(package_number_text,
             format_text(text_of("ISM_03_07", "PackageNum"), package_position, f->package_count()));
    const int32_t staying = f->count_staying_guests();
    // The package's customers as a percentage of the guests staying: 12 of 48 give 25. The test
    // for guests above zero also avoids a division by zero.
    const int32_t share =
        p && staying > 0
            ? Misc::round(static_cast<double>(p->customer_count(p->firm)) * 100.0 / staying)
            : 0;
    set_text(package_bought_text, format_text(text_of("ISM_03_07", "CustomerBought02"), share));
    set_text(available_button,
             format_text(text_of("ISM_03_07", "PackageAvailable"), p ? (p->active ? 1 : 0) : 0));
    // The row count is set before the tick, so the rows match the entries of the package now
    // selected.
    package_entry_list.set_row_count(p ? p->entry_count() : 0);
    package_entry_list.tick(this);
}

void InfoSubMenuDuzavDetails::process_packages()
{
    // The two tests are separate on purpose of order: a click on New or Edit changes page_mode, so
    // the editor is processed in the same pass, while a return from the editor reaches the list in
    // the next one.
    if (page_mode == mode_list)
        process_package_list();
    if (page_mode == mode_edit)
        process_package_editor();
}

void InfoSubMenuDuzavDetails::next_package()
{
    const Firm* f = firm();
    if (!f)
        return;
    const int32_t count = f->package_count();
    // Past the end it wraps to the first: with three packages 3 becomes 4 and then 1. With one
    // package it stays at 1, and with none it falls to 0.
    if (++package_position > count)
        package_position = count < 2 ? count : 1;
    package_number = f->package_at_position(package_position);
}

void InfoSubMenuDuzavDetails::process_package_list()
{
    Firm* f = firm();
    if (!f)
        return;
    // Taken before the clicks are handled, so it stays the package selected at the start of the
    // pass even if prev or next moves the selection.
    Package* p = current_package();
    if (clicked(new_package_button)) {
        page_mode = mode_edit;
        // Must be set before start_package_edit, which reads it to choose between a new package
        // and a copy.
        edit_source = 0;
        start_package_edit();
    } else if (clicked(edit_package_button)) {
        page_mode = mode_edit;
        edit_source = package_number;
        start_package_edit();
    } else if (clicked(delete_package_button)) {
        // This just asks the question; the package is removed further down, once the popup reports
        // a yes.
        if (p && popup.create(0)) {
            popup.mode = PopupDialog::mode_question;
            popup.set_text(text_of("ISM_03_07", "PackageDelHelp"));
        }
    } else if (clicked(available_button)) {
        if (p)
            p->set_active(!p->active);
    } else if (clicked(prev_package_button)) {
        // From the first package it wraps to the last. Without packages the count is 0, so the
        // position stays at 0.
        if (--package_position <= 0)
            package_position = f->package_count();
        package_number = f->package_at_position(package_position);
    } else if (clicked(next_package_button)) {
        next_package();
    }
    // After a switch to the editor neither the list nor the popup's answer is handled here in this
    // pass.
    if (page_mode != mode_list)
        return;
    package_entry_list.process();
    if (popup.poll_result() == PopupDialog::result_yes && p) {
        // p must not be used after this call. The selection still names the removed package, so
        // next_package sets a new one: deleting the third of three leaves two, 3 becomes 4, is
        // beyond the count and wraps to 1.
        f->remove_package(p->number);
        next_package();
    }
}
