// The rows of the unit detail window's four drop-down boxes: each click
// selects its row in its own box; a recommendation whose activity the
// guest's hotel cannot offer is drawn disabled and takes no click.
#include "detail/i_unitdetail.h"

namespace {

ComboBoxRecord* make_row(const char* name, RowClickFn click, RowSelectedFn disabled)
{
    auto* r = new ComboBoxRecord;
    r->set_dialog_name(name);
    r->set_user_data(combo_box_texts);
    r->on_click = click;
    r->is_selected = disabled;
    return r;
}

UnitDetail& window(void* owner)
{
    return *static_cast<UnitDetail*>(owner);
}

} // namespace

ListRecord* UnitDetail::make_staff_type_row(Menu&)
{
    return make_row("UnitStaffDetailStaffTypeComboBoxRecord", staff_type_selected, nullptr);
}

ListRecord* UnitDetail::make_recommendation_row(Menu&)
{
    return make_row("UnitRecommendationDetailComboBoxRecord", recommendation_selected,
                    activity_row_disabled);
}

ListRecord* UnitDetail::make_next_task_row(Menu&)
{
    return make_row("UnitNextTaskDetailComboBoxRecord", next_task_selected, nullptr);
}

ListRecord* UnitDetail::make_room_upgrade_row(Menu&)
{
    return make_row("UnitGuestRoomUpgradeComboBoxRecord", room_upgrade_selected, nullptr);
}

void UnitDetail::staff_type_selected(void* owner, int32_t n)
{
    window(owner).staff_type_box.select(n);
}

void UnitDetail::recommendation_selected(void* owner, int32_t n)
{
    window(owner).recommendation_box.select(n);
}

bool UnitDetail::activity_row_disabled(void* owner, int32_t n)
{
    return !window(owner).recommendation_available(n);
}

void UnitDetail::next_task_selected(void* owner, int32_t n)
{
    window(owner).next_task_box.select(n);
}

void UnitDetail::room_upgrade_selected(void* owner, int32_t n)
{
    window(owner).room_upgrade_box.select(n);
}
