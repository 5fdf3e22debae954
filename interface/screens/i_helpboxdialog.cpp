#include "screens/i_helpboxdialog.h"

#include "dialog/DialogManager.h"
#include "en/DisplayModes.h"
#include "en/GameSys.h"
#include "en/KeyState.h"
#include "en2d/DialogObject.h"
#include "en2d/DialogText.h"

namespace {

enum HelpText
{
    help_title = 0,
    help_desc = 1,
    help_disabled_title = 2,
    help_disabled_desc = 3
};

const char* help_text(const DialogObject& o, int n)
{
    const char* t = o.help_texts[n];
    return t && t[0] ? t : nullptr;
}

// The disabled form while the control is disabled and has one.
const char* chosen_help(const DialogObject& o, int plain, int disabled)
{
    if (!o.is_enabled())
        if (const char* t = help_text(o, disabled))
            return t;
    return help_text(o, plain);
}

int32_t rect_height(uint32_t control)
{
    int32_t l = 0, t = 0, r = 0, b = 0;
    return Menu::screen_rect(control, l, t, r, b) ? b - t : 0;
}

// The body as high as h, its width kept.
void set_height(uint32_t control, int32_t h)
{
    if (DialogObject* o = Menu::object_of(control)) {
        int32_t w = 0, old = 0;
        o->get_size(w, old);
        o->set_size(w, h);
    }
}

} // namespace

HelpBoxDialog::HelpBoxDialog()
{
    release();
}

HelpBoxDialog::~HelpBoxDialog()
{
    release();
}

bool HelpBoxDialog::create(uint32_t parent)
{
    release();
    if (!create_dialog("HelpBoxDialog", parent)) {
        release();
        return false;
    }
    title_text = find_in(dialog, "HelpBoxDialogTitle");
    desc_text = find_in(dialog, "HelpBoxDialogDesc");
    title_body = find_in(dialog, "HelpBoxDialog_TitleBody");
    desc_body = find_in(dialog, "HelpBoxDialog_DescBody");
    line = find_in(dialog, "HelpBoxDialog_Line");
    return true;
}

void HelpBoxDialog::release()
{
    hover_id = hover_since = 0;
    title_text = desc_text = title_body = desc_body = line = 0;
    Menu::release();
}

void HelpBoxDialog::update()
{
    if (game_sys.key_pause) {
        hide();
        return;
    }
    const uint32_t id = dialog_manager.help_target();
    if (id != hover_id) {
        hover_id = id;
        hover_since = game_sys.total_real_time;
        hide();
        return;
    }
    if (id == 0) {
        hide();
        return;
    }
    if (game_sys.total_real_time - hover_since < rest_ms)
        return;
    show();
    DialogObject* target = object_of(id);
    if (!target)
        return;
    if (!target->has_flags(DialogObject::flag_help)) {
        hide();
        return;
    }
    DialogObject* box = object_of(dialog);
    if (!box)
        return;
    int32_t w = 0, h = 0;
    box->get_size(w, h);
    const int32_t screen_w = display_modes.current().width;
    int32_t x = 0, y = 0;
    key_state.mouse_pos(x, y);
    const int32_t pointer_y = y;
    if (x + w >= screen_w)
        x = screen_w - w;
    box->set_position(x, y);
    if (title_text)
        show_title(*target, pointer_y);
    if (desc_text)
        show_description(*target, pointer_y);
}

void HelpBoxDialog::keep_above_bottom(uint32_t body, int32_t pointer_y)
{
    int32_t l = 0, t = 0, r = 0, b = 0;
    int32_t bl = 0, bt = 0, br = 0, bb = 0;
    DialogObject* box = object_of(dialog);
    if (!box || !screen_rect(body, l, t, r, b) || !screen_rect(dialog, bl, bt, br, bb))
        return;
    if (b >= display_modes.current().height)
        box->set_position(bl, pointer_y - (b - bt));
}

void HelpBoxDialog::show_title(DialogObject& target, int32_t pointer_y)
{
    keep_above_bottom(title_body, pointer_y);
    hide_control(line);
    hide_control(desc_body);
    const char* title = chosen_help(target, help_title, help_disabled_title);
    DialogText* own = nullptr;
    if (!title && dialog_manager.find_text(target.id, own)) {
        const char* t = own->get_text();
        if (t && t[0])
            title = t;
    }
    if (!title) {
        hide_control(title_text);
        hide_control(title_body);
        return;
    }
    show_control(title_text);
    show_control(title_body);
    DialogText* text = nullptr;
    if (!dialog_manager.find_text(title_text, text))
        return;
    text->set_text(title);
    set_height(title_body, text->get_text_extent().y + 16);
}

void HelpBoxDialog::show_description(DialogObject& target, int32_t pointer_y)
{
    const char* desc = chosen_help(target, help_desc, help_disabled_desc);
    if (!desc) {
        hide_control(desc_text);
        return;
    }
    DialogText* text = nullptr;
    if (dialog_manager.find_text(desc_text, text)) {
        text->set_text(desc);
        set_height(desc_body, rect_height(title_body) + text->get_text_extent().y + 10);
    }
    keep_above_bottom(desc_body, pointer_y);
    show_control(line);
    show_control(desc_body);
    hide_control(title_body);
    show_control(desc_text);
}
