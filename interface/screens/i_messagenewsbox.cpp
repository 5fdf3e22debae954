/*
 * Announces new messages of the focused floor's firm in small boxes that slide in, wait and
 * disappear. Every update first decides whether boxes may be shown at all, then moves each slot
 * one step: a shown slot slides or times out, a hidden one takes the next message from the inbox
 * ring. The ring belongs to the inbox and is shared with the message log, which resets it. Clicks
 * are handled separately in process, from the message number the slot remembers.
 */
#include "screens/i_messagenewsbox.h"

#include "dialog/DialogManager.h"
#include "en/DisplayModes.h"
#include "en/GameSys.h"
#include "en2d/DialogObject.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "flow/Message.h"
#include "flow/MessageCenter.h"
#include "flow/MessageInbox.h"
#include "ilib/Date.h"
#include "screens/i_messagelogmenu.h"
#include "world/WorldView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int menu_message_log = 47;
constexpr int menu_info = 51;

bool menu_open(int n)
{
    // get_menu comes first in the condition, so m is read only when the menu was found.
    Menu* m = nullptr;
    return menu_manager.get_menu(n, m) && m->is_visible();
}

} // namespace

bool MessageNewsBox::create(uint32_t parent)
{
    release();
    for (int i = 0; i < slot_count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "MessageNewsBox%d", i + 1);
        Slot& s = slots[i];
        s.dialog = dialog_manager.create_from_desc(name, parent);
        // Both dialogs use the same control names, so each lookup must start from the slot's own
        // dialog.
        s.close_button = find_in(s.dialog, "MessageNewsBoxCloseB");
        s.action_button = find_in(s.dialog, "MessageNewsBoxActionB");
        s.date_text = find_in(s.dialog, "MessageNewsBoxDateT");
        s.text = find_in(s.dialog, "MessageNewsBoxT");
        hide_control(s.dialog);
    }
    return true;
}

void MessageNewsBox::release()
{
    for (Slot& s : slots) {
        if (s.dialog != 0)
            dialog_manager.remove(s.dialog);
        s = Slot{};
    }
    firm = 0;
    Menu::release();
}

void MessageNewsBox::show()
{
    for (const Slot& s : slots)
        show_control(s.dialog);
}

void MessageNewsBox::hide()
{
    hide_slots();
}

void MessageNewsBox::hide_slots()
{
    for (const Slot& s : slots)
        hide_control(s.dialog);
}

void MessageNewsBox::update()
{
    const Floor* floor = world_view.focus_floor ? floor_list.get(world_view.focus_floor) : nullptr;
    // While one of these holds, no slot is stepped and the ring is not advanced from here, so a
    // waiting message is not used up unseen.
    if (!floor || game_sys.fast_forward || menu_open(menu_message_log) || menu_open(menu_info)) {
        firm = 0;
        hide_slots();
        return;
    }
    // A firm of 0 needs no hiding here: the branch above hid the boxes when it set it.
    if (firm != 0 && firm != floor->firm)
        hide_slots();
    firm = floor->firm;
    for (Slot& s : slots)
        step_slot(s);
}

void MessageNewsBox::step_slot(Slot& s)
{
    DialogObject* d = object_of(s.dialog);
    if (!d)
        return;
    const int32_t screen_width = display_modes.current().width;
    int32_t x = 0, y = 0, w = 0, h = 0;
    d->get_position(x, y);
    d->get_size(w, h);
    if (d->is_shown()) {
        // The box comes to rest with its right edge on the screen's. On a 1920 pixel wide screen a
        // box of 300 stops at 1620 and needs about 3000 ms to get there; that time counts towards
        // its stay.
        const float stop = static_cast<float>(screen_width - w);
        s.x = std::max(stop, s.x - slide_per_ms * static_cast<float>(game_sys.frame_real_time));
        // Only the drawn position is rounded. A 4 ms frame moves the box 0.4 pixels, which would
        // be lost if the rounded value were carried over.
        d->set_position(static_cast<int32_t>(std::lround(s.x)), y);
        if (game_sys.total_real_time - s.shown_at >= stay_ms)
            d->hide();
        // A box that has just timed out takes no new message until the next update.
        return;
    }
    Firm* f = firm_list.get(firm);
    MessageInbox* box = f ? f->inbox.get() : nullptr;
    if (!box)
        return;
    const int32_t n = box->ring.current;
    const Message* m = box->get(n);
    if (!m)
        return;
    d->show();
    s.x = static_cast<float>(screen_width);
    d->set_position(screen_width, y);
    Date date;
    set_control_text(s.date_text, date.to_text(m->day, 0, 0));
    set_control_text(s.text, m->text() ? m->text() : "");
    if (message_has_action(*m))
        show_control(s.action_button);
    else
        hide_control(s.action_button);
    s.message = n;
    s.shown_at = game_sys.total_real_time;
    // Advanced as soon as a slot has taken the message, so the second slot, stepped later in the
    // same update, looks at the next one and does not repeat it.
    box->ring.advance();
}

void MessageNewsBox::process()
{
    for (Slot& s : slots) {
        const DialogObject* d = object_of(s.dialog);
        if (!d || !d->is_active())
            continue;
        if (clicked(s.close_button)) {
            hide_control(s.dialog);
        } else if (clicked(s.action_button)) {
            Firm* f = firm_list.get(firm);
            const MessageInbox* box = f ? f->inbox.get() : nullptr;
            // The message is looked up again by number, as it may have left the inbox since the
            // box appeared; the click then does nothing.
            if (const Message* m = box ? box->get(s.message) : nullptr)
                message_center.on_click(*m, false);
        }
    }
}
