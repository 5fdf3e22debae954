// Menu 47, the message log: every message of one firm's inbox, newest
// first, each with the action button of its type. Whoever opens it names the
// firm (the current floor's).
#pragma once

#include "menu/i_listrecord.h"
#include "menu/i_menu.h"
#include "menu/i_scrolllist.h"

#include <cstdint>

class Message;
class MessageLogMenu;

class MessageLogScrollRecord : public ListRecord
{
public:
    MessageLogMenu* menu = nullptr;
    int32_t message = 0; // inbox number shown; 0 none
    uint32_t date_text = 0, text = 0, action_button = 0;

    bool create(uint32_t parent) override;
    void release() override;
    // Fills the row; the context is the log.
    void tick(void* context) override;
    void process() override;
};

class MessageLogMenu : public Menu
{
public:
    uint32_t close_button = 0;
    ScrollList list;
    int32_t firm = 0; // the firm listed, set by its opener

    MessageLogMenu() = default;
    ~MessageLogMenu() override { MessageLogMenu::release(); }

    bool create(uint32_t parent) override;
    void release() override;
    void process() override;
    // Opened on the current floor's firm, as both openers want it.
    void show() override;
    void update();

    // The listed firm's message n, none when the firm or the message is gone.
    Message* message(int32_t n) const;

    static ListRecord* make_row(Menu& list);
};

// Whether a message's button is offered: its type has an action and the
// action still finds its target.
bool message_has_action(const Message& m);
