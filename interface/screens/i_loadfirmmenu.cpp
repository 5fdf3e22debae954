#include "screens/i_loadfirmmenu.h"

#include "en/Input.h"
#include "en2d/DialogObject.h"
#include "firms/Firm.h"
#include "firms/FirmFile.h"
#include "firms/FirmList.h"
#include "ilib/FormatText.h"
#include "tables/FirmDefTables.h"

#include <cstdio>
#include <string>

namespace {

constexpr uint32_t key_esc = 27;
constexpr const char* section = "SAVEFIRM";
// Seconds from 1601 to 1970, and file-time steps a second.
constexpr int64_t unix_epoch_seconds = 11644473600ll;
constexpr uint64_t steps_per_second = 10000000ull;

const char* text_of(const char* key)
{
    return screen_text(section, key);
}

// The library keeps the saving time in seconds since 1970; the rows show
// it as every file screen does, from a file time. A time before 1601 or
// past what a file time holds shows no date.
uint64_t file_time_of(int64_t seconds)
{
    if (seconds < -unix_epoch_seconds ||
        seconds > int64_t(UINT64_MAX / steps_per_second) - unix_epoch_seconds)
        return 0;
    return uint64_t(seconds + unix_epoch_seconds) * steps_per_second;
}

const char* type_code(int32_t type, char (&out)[34])
{
    out[0] = '\0';
    const FirmTypeRow* r = firm_res.firm_type ? firm_res.firm_type->row(type) : nullptr;
    if (r)
        std::snprintf(out, sizeof out, "%.32s", r->code);
    return out;
}

} // namespace

void firm_row_texts(const FirmFile& file, FirmRowTexts& out)
{
    char code[34];
    copy_text(out.type, sizeof out.type,
              format_text(text_of("FirmTypeOne"), type_code(file.firm_type, code)));
    copy_text(out.file, sizeof out.file,
              format_text(text_of("FileName"), file_name_part(file.path)));
    copy_text(out.name, sizeof out.name, format_text(text_of("FirmName"), file.name));
    char day[96], clock[32];
    file_time_texts(file_time_of(file.time), day, sizeof day, clock, sizeof clock);
    copy_text(out.time, sizeof out.time, format_text(text_of("SaveTime"), day, clock));
    copy_text(out.description, sizeof out.description,
              format_text(text_of("Description"), file.description));
}

// ---- FirmFileRecord

FirmFileRecord::~FirmFileRecord()
{
    FirmFileRecord::release();
}

int32_t FirmFileRecord::entry() const
{
    return owner ? owner->entry_at(index) : 0;
}

FileListScreen* FirmFileRecord::screen() const
{
    return owner;
}

bool FirmFileRecord::create(uint32_t parent)
{
    if (!create_row_dialog(prefix, parent))
        return false;
    ListRecord::create(parent);
    button = named_control(prefix, "Button");
    const std::string p = prefix;
    auto column = [&](const char* suffix) { return find_in(button, (p + suffix).c_str()); };
    // The load row keeps the layout screens' control names.
    type_text = column(save_row ? "FirmTypeText" : "LayoutTypeText");
    file_text = column("FileNameText");
    name_text = column(save_row ? "FirmNameText" : "LayoutNameText");
    time_text = column(save_row ? "SaveTimeText" : "LoadTimeText");
    description_text = column("DescriptionText");
    return true;
}

void FirmFileRecord::release()
{
    owner = nullptr;
    type_text = file_text = name_text = time_text = description_text = 0;
    FileListRecord::release();
}

void FirmFileRecord::tick(void* context)
{
    if (context)
        owner = static_cast<FirmFileScreen*>(context);
    const FirmFile* e = firm_file_library.get(entry());
    if (!e)
        return;
    FirmRowTexts t;
    firm_row_texts(*e, t);
    set_control_text(type_text, t.type);
    set_control_text(file_text, t.file);
    set_control_text(name_text, t.name);
    set_control_text(time_text, t.time);
    set_control_text(description_text, t.description);
    mark_if_selected();
}

// ---- FirmFileScreen

FirmFileScreen::~FirmFileScreen()
{
    FirmFileScreen::release();
}

bool FirmFileScreen::create_screen(uint32_t parent, const char* screen, const char* act,
                                   const char* make_new, RowFactory factory)
{
    if (!create_list(parent, screen, act, make_new, factory))
        return false;
    if (is_visible())
        modal.raise();
    return true;
}

void FirmFileScreen::release()
{
    firm = 0;
    FileListScreen::release();
}

void FirmFileScreen::show()
{
    modal.raise();
    Menu::show();
}

void FirmFileScreen::hide()
{
    modal.lower();
    Menu::hide();
}

bool FirmFileScreen::valid_selection() const
{
    return selected > 0 && selected <= firm_file_library.count();
}

bool FirmFileScreen::firm_exists() const
{
    return firm_list.get(firm) != nullptr;
}

void FirmFileScreen::ask(uint8_t what, const char* key)
{
    ask_text(what, text_of(key));
}

// ---- LoadFirmMenu

LoadFirmMenu::LoadFirmMenu()
{
    LoadFirmMenu::release();
}

LoadFirmMenu::~LoadFirmMenu()
{
    LoadFirmMenu::release();
}

ListRecord* LoadFirmMenu::make_row(Menu&)
{
    return new FirmFileRecord("LoadFirmMenuPanelRecord", false);
}

bool LoadFirmMenu::create(uint32_t parent)
{
    release();
    popup.hide();
    matching.reserve(30);
    return create_screen(parent, "LoadFirmMenu", "LoadButton", "LoadNewButton", make_row);
}

void LoadFirmMenu::release()
{
    matching.clear();
    matching.shrink_to_fit();
    FirmFileScreen::release();
}

int32_t LoadFirmMenu::entry_at(int32_t n) const
{
    return n >= 0 && n < static_cast<int32_t>(matching.size()) ? matching[size_t(n)] : 0;
}

void LoadFirmMenu::refresh_list()
{
    matching.clear();
    if (const Firm* f = firm_list.get(firm)) {
        const int32_t type = f->type_id();
        for (int32_t n = 1; n <= firm_file_library.count(); ++n)
            if (const FirmFile* e = firm_file_library.get(n);
                e && type != 0 && e->firm_type == type)
                matching.push_back(n);
    }
    rows_changed(static_cast<int32_t>(matching.size()));
}

void LoadFirmMenu::load_selected()
{
    popup.create(0);
    popup.mode = PopupDialog::mode_notice;
    // A refused file leaves the firm as it was, and says so.
    const bool done =
        valid_selection() && firm_exists() && firm_file_library.load_into(firm, selected) > 0;
    popup.set_text(text_of(done ? "FirmLoadOK" : "NoFirmLoad"));
}

void LoadFirmMenu::process()
{
    if (!is_visible() || !dialog)
        return;
    double_clicked = 0;
    list.process();
    if (double_clicked) {
        selected = double_clicked;
        double_clicked = 0;
        ask(pending_act, "OverwriteFirm");
    }
    if (clicked(delete_button) && valid_selection()) {
        ask(pending_delete, "Delete");
    } else if (clicked(act_button)) {
        ask(pending_act, "OverwriteFirm");
    } else if (clicked(exit_button) || clicked(close_button)) {
        hide();
        return;
    }
    if (popup.dialog && popup.is_visible()) {
        const int answer = popup.poll_result();
        if (answer != 0) {
            const uint8_t what = pending;
            pending = pending_none;
            if (answer == PopupDialog::result_yes && what == pending_delete) {
                if (valid_selection())
                    firm_file_library.delete_entry(selected);
                refresh_list();
            } else if (answer == PopupDialog::result_yes && what == pending_act) {
                load_selected();
            }
        }
        return;
    }
    if (input.ev_char == key_esc) {
        hide();
        input.ev_char = 0;
    }
}
