/*
 * Lists one firm's messages in a scrolling window and lets the player run a message's action from
 * its row. Opening the log picks the firm; update then sets the row count and ticks the rows,
 * which fetch their messages through the log. A row keeps a message's number rather than a
 * pointer, so a click looks the message up again before acting on it.
 */
#include "screens/i_messagelogmenu.h"

#include "en2d/DialogObject.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "flow/Message.h"
#include "flow/MessageCenter.h"
#include "flow/MessageInbox.h"
#include "ilib/Date.h"
#include "screens/i_listwindow.h"
#include "world/WorldView.h"

namespace {

// Null for a firm number of 0 or less, for a firm the list does not have and for a firm without an
// inbox, so callers must test it. The firm keeps ownership; fetch the pointer anew for each use.
MessageInbox* inbox_of(int32_t firm)
{
    Firm* f = firm > 0 ? firm_list.get(firm) : nullptr;
    return f ? f->inbox.get() : nullptr;
}

} // namespace

// Passing true makes on_click a test of whether the action can run; the click handlers pass false
// to carry it out.
bool message_has_action(const Message& m)
{
    return Message::type_has_action(m.type) && message_center.on_click(m, true);
}

// ---- rows

bool MessageLogScrollRecord::create(uint32_t parent)
{
    if (!create_row_dialog("MessageLogScrollRecord", parent))
        return false;
    ListRecord::create(parent);
    date_text = find_in(dialog, "MessageLogScrollRecordDateT");
    text = find_in(dialog, "MessageLogScrollRecordT");
    action_button = find_in(dialog, "MessageLogScrollRecordActionB");
    return true;
}

void MessageLogScrollRecord::release()
{
    date_text = text = action_button = 0;
    message = 0;
    ListRecord::release();
}

void MessageLogScrollRecord::tick(void* context)
{
    if (!context)
        return;
    // Kept because process gets no context. Until the first tick it is null and process ignores
    // the row.
    menu = static_cast<MessageLogMenu*>(context);
    const MessageInbox* box = inbox_of(menu->firm);
    // With 5 messages, index 0 shows number 5 and index 4 shows number 1; index 5 would give 0,
    // which stands for none.
    message = box ? box->count() - index : 0;
    const Message* m = menu->message(message);
    if (!m) {
        message = 0;
        set_control_text(date_text, "");
        set_control_text(text, "");
        hide_control(action_button);
        return;
    }
    Date date;
    set_control_text(date_text, date.to_text(m->day, 0, 0));
    set_control_text(text, m->text() ? m->text() : "");
    if (message_has_action(*m))
        show_control(action_button);
    else
        hide_control(action_button);
}

void MessageLogScrollRecord::process()
{
    if (!is_visible() || !menu || message == 0)
        return;
    if (!clicked(action_button))
        return;
    if (const Message* m = menu->message(message)) {
        message_center.on_click(*m, false);
        menu->hide();
    }
}

// ---- the log

ListRecord* MessageLogMenu::make_row(Menu&)
{
    return new MessageLogScrollRecord();
}

bool MessageLogMenu::create(uint32_t parent)
{
    release();
    if (!create_dialog("MessageLogMenu", parent))
        return false;
    close_button = find_in(dialog, "MessageLogMenuCloseButton");
    const uint32_t group = find_in(dialog, "MessageLogScrollGroup");
    list.init(make_row, find_in(group, "MessageLogScrollWindow"),
              find_in(group, "MessageLogScrollSlider"), find_in(group, "MessageLogScrollButtonUp"),
              find_in(group, "MessageLogScrollButtonDown"), 0, 0, 0);
    return true;
}

void MessageLogMenu::release()
{
    close_button = 0;
    list.release();
    Menu::release();
}

void MessageLogMenu::show()
{
    Menu::show();
    const Floor* f = world_view.focus_floor ? floor_list.get(world_view.focus_floor) : nullptr;
    // Stays fixed until the next show, even if the focus moves to another firm's floor. It is 0
    // without a focused floor, and update then has no inbox to list.
    firm = f ? f->firm : 0;
}

Message* MessageLogMenu::message(int32_t n) const
{
    const MessageInbox* box = inbox_of(firm);
    return box ? box->get(n) : nullptr;
}

void MessageLogMenu::update()
{
    if (!is_visible())
        return;
    MessageInbox* box = inbox_of(firm);
    if (!box)
        return;
    // What the log lists is not announced again.
    box->ring.current = 0;
    // Set again in every update, so messages that arrive while the log is open are counted before
    // the rows are filled.
    list.set_row_count(box->count());
    list.tick(this);
}

void MessageLogMenu::process()
{
    process_list_window(*this, list, close_button);
}
