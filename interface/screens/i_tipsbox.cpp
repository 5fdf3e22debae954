/*
 * Shows one tip record at a time, with tip holding its record number and 0 meaning none. show()
 * picks the record; process() then changes it from the type box or the two step buttons, and
 * update() turns it into texts and button visibility. A record is flagged as seen when it is left,
 * by a step, a change of type or hide(), not when it appears. create() must have made the dialog
 * before either frame method does anything, since both return without one.
 */
#include "screens/i_tipsbox.h"

#include "en/GameSettings.h"
#include "en/GameSys.h"
#include "en/Input.h"
#include "ilib/FormatText.h"
#include "tables/TipsRes.h"

#include <cstddef>
#include <utility>

namespace {

constexpr int32_t key_esc = 27;

const char* tips_text(const char* key)
{
    const char* t = Menu::section_text("TIPS", key);
    return t ? t : "";
}

const TipsTypeRow* type_row(int32_t type)
{
    // Types count from 1; a missing table or a type outside the range gives null, which the
    // callers turn into an empty title.
    return tips_res.tips_type && type >= 1 && type <= TipsRes::types ? tips_res.tips_type->row(type)
                                                                     : nullptr;
}

} // namespace

TipsBox::TipsBox()
{
    // The call resolves to TipsBox's own release() here, since virtual dispatch does not go below
    // the class being constructed.
    release();
}

TipsBox::~TipsBox()
{
    release();
}

ListRecord* TipsBox::make_type_row(Menu&)
{
    auto* r = new ComboBoxRecord;
    r->set_dialog_name("TipsBoxTypeComboBoxR");
    r->set_user_data(combo_box_texts);
    r->on_click = row_click<TipsBox, &TipsBox::pick_type>;
    r->is_selected = row_selected<TipsBox, &TipsBox::type_row_inactive>;
    return r;
}

void TipsBox::pick_type(int32_t row)
{
    type_box.select(row);
}

bool TipsBox::type_row_inactive(int32_t row)
{
    return tips_res.tip_for_type(row) == 0;
}

bool TipsBox::create(uint32_t parent)
{
    // Starts from zeroed ids, so that a second create() cannot keep controls of the previous
    // dialog.
    release();
    if (!create_dialog("TipsBox", parent)) {
        release();
        return false;
    }
    prev_button = find_in(dialog, "TipsBoxPrevButton");
    next_button = find_in(dialog, "TipsBoxNextButton");
    close_button = find_in(dialog, "TipsBoxCloseButton");
    id_text = find_in(dialog, "TipsBoxTipsIDText");
    level_text = find_in(dialog, "TipsBoxLevelText");
    detail_text = find_in(dialog, "TipsBoxDetailText");
    const uint32_t group = find_in(dialog, "TipsBoxTypeComboBoxGroup");
    const uint32_t list = find_in(group, "Std_ComboBoxStyle01Size05ComboBoxList");
    type_box.init(make_type_row, list, find_in(group, "Std_ComboBoxStyle01Size05Button"),
                  find_in(group, "Std_ComboBoxStyle01Size05ButtonText"),
                  find_in(list, "Std_ComboBoxStyle01Size05Window"),
                  find_in(list, "Std_ComboBoxStyle01Size05Slider"),
                  find_in(list, "Std_ComboBoxStyle01Size05ButtonUp"),
                  find_in(list, "Std_ComboBoxStyle01Size05ButtonDown"));
    return true;
}

void TipsBox::release()
{
    prev_button = next_button = close_button = id_text = level_text = detail_text = 0;
    type_box.clear();
    Menu::release();
}

void TipsBox::fill_types()
{
    // Emptied first, or each opening would append the types again.
    type_box.item_count = 0;
    for (int32_t t = 1; t <= TipsRes::types; ++t) {
        const TipsTypeRow* r = type_row(t);
        // A missing row still adds an entry, because process() reads the chosen position as the
        // type number.
        type_box.add_item(r ? r->title : "");
    }
    type_box.tick(this);
}

void TipsBox::show()
{
    Menu::show();
    fill_types();
    tip = 0;
    for (int32_t t = 1; t <= TipsRes::types; ++t) {
        if (tips_res.first_unshown_tip(t)) {
            tip = tips_res.tip_for_type(t);
            break;
        }
    }
    // No type had an unseen tip to offer, so check_tip() supplies the record.
    if (tip == 0)
        tip = tips_res.check_tip();
}

void TipsBox::hide()
{
    Menu::hide();
    if (tip)
        mark_shown(tip);
}

void TipsBox::mark_shown(int32_t record)
{
    const TipRow* r = tips_res.row(record);
    if (!r || r->type < 1 || r->type > TipsRes::types || r->tip_number < 1 ||
        r->tip_number > TipsTypeRes::max_tips)
        return;
    // The place the tips table reads the flag from.
    const size_t at = size_t(TipsTypeRes::max_tips) * size_t(r->type - 1) + size_t(r->tip_number);
    // Numbers count from 1: type 1 uses bytes 1 to max_tips and type 2 starts at max_tips + 1. The
    // size test drops an offset past the settings' array.
    if (at < sizeof game_settings.gs.tips_shown)
        reinterpret_cast<uint8_t*>(game_settings.gs.tips_shown)[at] = 1;
}

void TipsBox::update()
{
    if (!is_visible() || !dialog)
        return;
    const TipRow* r = tip ? tips_res.row(tip) : nullptr;
    if (!r)
        return;
    type_box.selection = r->type;
    type_box.update();
    const TipsTypeRow* t = type_row(r->type);
    // The row is packed: its numbers are taken by value.
    const int32_t number = r->tip_number, level = r->value_a;
    set_control_text(id_text, format_text(tips_text("TipsID"), t ? t->title : "", number));
    set_control_text(level_text, format_text(tips_text("level"), level));
    set_control_text(detail_text, format_text(tips_text("Details"), r->text));
    if (tips_res.has_previous_tip(tip))
        show_control(prev_button);
    else
        hide_control(prev_button);
    if (tips_res.has_next_tip(tip))
        show_control(next_button);
    else
        hide_control(next_button);
}

void TipsBox::process()
{
    if (!is_visible() || !dialog)
        return;
    if (GameSys::current_key(input) == key_esc) {
        input.ev_char = 0;
        hide();
        return;
    }
    const TipRow* current = tip ? tips_res.row(tip) : nullptr;
    if (const int32_t c = type_box.process_choice()) {
        const int32_t t = tips_res.tip_for_type(c);
        const TipRow* next = t ? tips_res.row(t) : nullptr;
        // Choosing the type already shown keeps the current tip, which is not marked as seen
        // either.
        if (next && (!current || next->type != current->type)) {
            if (tip)
                mark_shown(tip);
            tip = t;
        }
        return;
    }
    if (clicked(close_button)) {
        hide();
        return;
    }
    if (!current)
        return;
    const uint32_t buttons[2] = {prev_button, next_button};
    for (int i = 0; i < 2; ++i) {
        if (!clicked(buttons[i]))
            continue;
        const int32_t step = i == 0 ? -1 : 1;
        const TipRow* other = tips_res.find_tip(current->type, current->tip_number + step);
        if (!other)
            return;
        mark_shown(tip);
        // Records count from 1, so the pointer distance from row 1 plus 1 is the number: the fifth
        // row lies 4 further on and gives 5.
        tip = static_cast<int32_t>(other - tips_res.row(1)) + 1;
        return;
    }
}
