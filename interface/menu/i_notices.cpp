// The full-satisfaction and award notices.
#include "detail/i_infomenu.h"
#include "detail/i_unitdetail.h"
#include "dialog/DialogManager.h"
#include "en/GameSys.h"
#include "en/services/SoundServices.h"
#include "en2d/DialogResSets.h"
#include "firms/Customer.h"
#include "firms/FirmList.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "flow/FlowTables.h"
#include "ilib/Dynarr.h"
#include "ilib/FormatText.h"
#include "menu/i_awardbox.h"
#include "menu/i_previewshow.h"
#include "menu/i_satisfaction100dialog.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "units/Unit.h"
#include "units/UnitArray.h"
#include "units/UnitGuest.h"
#include "win32/Clock.h"
#include "world/WorldView.h"

#include <cstring>

namespace {

constexpr int menu_unit_detail = 28;
constexpr int menu_info = 51;

const char* dialog_text(const char* section, const char* key)
{
    TextCollection::Entry* e = nullptr;
    return dialog_res_sets.texts.find(section, key, e) && e && e->text ? e->text : nullptr;
}

Unit* unit_of(int32_t n)
{
    return n > 0 ? unit_array.get_as<Unit>(n) : nullptr;
}

} // namespace

// ---- Satisfaction100Dialog

Satisfaction100Dialog::Satisfaction100Dialog()
{
    Satisfaction100Dialog::release();
}

Satisfaction100Dialog::~Satisfaction100Dialog()
{
    Satisfaction100Dialog::release();
}

bool Satisfaction100Dialog::create(uint32_t parent)
{
    release();
    const bool made = create_dialog("Satisfaction100Dialog", parent);
    queue = std::make_unique<Dynarr>(4, 30);
    if (!made)
        return false;
    ok_button = find_in(dialog, "Satisfaction100Dialog_OKButton");
    view_button = find_in(dialog, "Satisfaction100Dialog_ViewButton");
    name_text = find_in(dialog, "Satisfaction100Dialog_Customer_Name_Text");
    detail_text = find_in(dialog, "Satisfaction100Dialog_Customer_Detail_Text");
    room_text = find_in(dialog, "Satisfaction100Dialog_Room_Text");
    model_show = find_in(dialog, "Satisfaction100Dialog_ModelShow");
    return true;
}

void Satisfaction100Dialog::release()
{
    Menu::release();
    ok_button = view_button = name_text = detail_text = room_text = model_show = 0;
    preview.reset();
    queue.reset();
}

void Satisfaction100Dialog::show()
{
    Menu::show();
    sound_services().sound_play("SOUVENIR");
    shown_time = plat::get_tick_count();
}

void Satisfaction100Dialog::add_guest(int32_t unit)
{
    if (queue)
        queue->add(&unit);
}

int32_t Satisfaction100Dialog::front() const
{
    const void* e = queue ? queue->element(1) : nullptr;
    int32_t n = 0;
    if (e)
        std::memcpy(&n, e, sizeof n);
    return n;
}

void Satisfaction100Dialog::advance()
{
    if (queue && queue->count() > 0)
        queue->remove(1);
    if (!queue || queue->count() == 0)
        hide();
    shown_time = plat::get_tick_count();
}

void Satisfaction100Dialog::update()
{
    if (!is_visible())
        return;
    const Unit* u = unit_of(front());
    // An empty queue while shown hides the box too.
    if (!u || plat::get_tick_count() - shown_time >= shown_ms) {
        advance();
        return;
    }
    if (const Customer* c = u->get_customer()) {
        set_control_text(name_text, c->name, sizeof c->name);
        if (const char* f = dialog_text("Satisfaction", "Detail"))
            set_control_text(detail_text, format_text(f, c->sex == 'M' ? 1 : 2, c->age));
    }
    const auto* guest = dynamic_cast<const UnitGuest*>(u);
    const Room* room = guest && guest->block.room ? room_list.get(guest->block.room) : nullptr;
    if (room) {
        const Layout* layout = layout_list.get(room->layout);
        const Floor* floor = floor_list.get(room->floor);
        char name[Layout::name_size + 1] = {};
        if (layout)
            std::memcpy(name, layout->name, Layout::name_size);
        const int32_t number = (floor ? floor->level : 0) * 100 + room->number_on_floor;
        if (const char* f = dialog_text("Satisfaction", "Room"))
            set_control_text(room_text, format_text(f, static_cast<const char*>(name), number));
        show_control(room_text);
    } else {
        hide_control(room_text);
    }
    if (firm_list.get(u->firm))
        show_control(view_button);
    else
        hide_control(view_button);
    update_preview(*u);
}

void Satisfaction100Dialog::update_preview(const Unit& u)
{
    preview_show::turn_unit(preview, u, model_show,
                            {preview_height, preview_heading, preview_pitch, preview_distance});
}

void Satisfaction100Dialog::process()
{
    if (!is_visible())
        return;
    if (clicked(ok_button)) {
        advance();
    } else if (clicked(view_button)) {
        const int32_t n = front();
        const Unit* u = unit_of(n);
        if (u && firm_list.get(u->firm)) {
            Menu* detail = nullptr;
            if (menu_manager.get_menu(menu_unit_detail, detail))
                static_cast<UnitDetail*>(detail)->shown_unit = n;
            menu_manager.show_menu(menu_unit_detail);
            world_view.focus_object(n);
        }
        advance();
    }
}

// ---- AwardBox

AwardBox::AwardBox()
{
    AwardBox::release();
}

AwardBox::~AwardBox()
{
    AwardBox::release();
}

bool AwardBox::create(uint32_t parent)
{
    release();
    if (!create_dialog("AwardBox", parent))
        return false;
    close_button = find_in(dialog, "AwardBoxCloseButton");
    list_button = find_in(dialog, "AwardBoxGoToListButton");
    top_text = find_in(dialog, "AwardBox_Top_Text");
    return true;
}

void AwardBox::release()
{
    Menu::release();
    close_button = list_button = top_text = 0;
    award = 0;
    shown_time = 0;
}

void AwardBox::show()
{
    Menu::show();
    shown_time = game_sys.last_frame_stamp;
}

void AwardBox::update()
{
    if (!is_visible())
        return;
    // A number outside the award rows shows no text.
    if (const AwardRow* r = award ? award_res.row(award) : nullptr)
        set_control_text(top_text, r->text3, sizeof r->text3);
    if (game_sys.last_frame_stamp - shown_time > shown_ms)
        hide();
}

void AwardBox::process()
{
    if (!is_visible())
        return;
    if (clicked(close_button)) {
        hide();
    } else if (clicked(list_button)) {
        Menu* info = nullptr;
        if (menu_manager.get_menu(menu_info, info))
            static_cast<InfoMenu*>(info)->open_company_info();
        hide();
    }
}
