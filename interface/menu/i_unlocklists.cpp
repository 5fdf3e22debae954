/*
 * Fills a list's captions for the entry with the given value: the list's manager decides which
 * lines are visible, then supplies the name and style word that are set as text.
 */
#include "menu/i_unlocklists.h"

#include "ilib/FormatText.h"

void UnlockItemListNaming::refresh_captions(LineList<UnlockItemListNaming>& list, int32_t value)
{
    auto* m = static_cast<UnlockItemListLineLists*>(list.manager);
    const uint32_t style_line = list.more_captions[0];
    const uint32_t body = list.more_captions[1];
    const uint32_t body_two = list.more_captions[2];
    if (m) {
        const int kind = m->caption_kind();
        if (kind == UnlockItemListLineLists::caption_names) {
            Menu::hide_control(style_line);
            Menu::show_control(body);
            Menu::hide_control(body_two);
        } else if (kind == UnlockItemListLineLists::caption_styles) {
            Menu::show_control(style_line);
            Menu::hide_control(body);
            Menu::show_control(body_two);
        }
    }
    // Visibility is already settled here, so value 0 blanks the name and style texts but keeps the
    // lines the manager's kind calls for.
    if (value == 0 || !m) {
        Menu::set_control_text(list.caption, "");
        Menu::set_control_text(style_line, "");
        return;
    }
    char name[line_lists::text_size] = {};
    m->entry_name(value, name, sizeof name);
    Menu::set_control_text(list.caption, name);
    // The name is set before this check, so it still appears when there is no style line object.
    if (!Menu::object_of(style_line))
        return;
    char word[line_lists::text_size] = {};
    m->style_text(value, word, sizeof word);
    const char* f = Menu::section_text("UnlockItemList", "Style");
    Menu::set_control_text(style_line, format_text(f ? f : "", static_cast<const char*>(word)));
}
