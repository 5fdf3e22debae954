// The message centre: the game's newsroom and adviser. At noon it scans the
// message table's rows that are due, writes news and advice about the
// player's firms as game messages, and delivers the messages whose delay
// has passed into the inboxes of the firms they concern. A click on a
// message in the news box or the log opens the window it is about.
#pragma once

#include "flow/Message.h"

#include <cstdint>
#include <memory>
#include <vector>

class File;
class Firm;
class Layout;

class MessageCenter
{
public:
    static constexpr int32_t grow_step = 50;
    static constexpr int32_t scanned_rows = 18;

    int16_t active = 0;

    MessageCenter() { held_.reserve(grow_step); }
    ~MessageCenter() { free(); }
    MessageCenter(const MessageCenter&) = delete;
    MessageCenter& operator=(const MessageCenter&) = delete;

    void init() { active = 1; }
    // Every held message deleted; inactive.
    void free();

    void add(std::unique_ptr<GameMessage> message);
    void remove(int32_t n);
    GameMessage* get(int32_t n) const;
    int16_t count() const { return static_cast<int16_t>(held_.size()); }

    // The noon scan of the rows due today, then the delivery pass.
    void daily_step();
    // A held message, or one in the firm's inbox (any firm's for firm 0),
    // of the type and every criterion given.
    bool find_duplicate(int32_t type, const char* text, int32_t firm, int32_t key1,
                        int32_t key2) const;
    // False once the message's firm is gone or its number was reused.
    bool is_still_valid(const GameMessage& message) const;
    // Opens the window the message is about; with test_only set only tells
    // whether there is one.
    bool on_click(const Message& message, bool test_only);

    void news_for_firm(int32_t row, Firm& firm);
    void compose(int32_t row, Firm& firm);
    // Row 16: the guest rooms the town's parties ask for and the firm lacks.
    void advise_party_rooms(int32_t row, const Firm& firm);
    void news_for_all(int32_t row);
    void advice_for_all(int32_t row);
    // A plain copy into the firm's inbox: queued, or shown at once while
    // the game is paused (the queue moves only with game minutes).
    void deliver(const Message& message, int32_t firm);

    // Row 17's months: d days before the deadline, a whole number m of 30
    // days with 1 <= m <= the row's value1; 0 otherwise.
    static int32_t deadline_months(int32_t days_left, int32_t value1);
    // A layout as messages name it: its own name when it already holds its
    // room kind's name, else the kind's name, ", " and its name.
    static std::string layout_display_name(const Layout& layout);
    // A layout's value that changes when its number is given to another.
    static int32_t layout_reference_value(const Layout& layout);

    // The started flag, the count and the held messages. 1 on success; a
    // refused read leaves the centre as it was.
    int save(File& file) const;
    int load(File& file);

private:
    // A game message of the row with the text, bound to the firm.
    void make(int32_t row, const char* text, int32_t firm, int32_t key1, int32_t key2);
    void make_about(int32_t row, const char* text, int32_t firm, const Layout& layout);
    void deliver_held();

    std::vector<std::unique_ptr<GameMessage>> held_;
};

extern MessageCenter message_center;

// What the centre reads of the running game beyond the clock and the firms:
// the game record and its goals answer them (MessageCenter_game.cpp).
namespace message_game {
bool sandbox_running();
int32_t end_result();
// The day after which the game is lost; 0 for none.
int32_t deadline_day();
int32_t main_goal_count();
// Main goal n (1-based) when it is met: its optional flag and description.
bool main_goal_met(int32_t n, bool& optional, const char*& description);
// True without a scenario, else whether the scenario lets the room kind be
// built.
bool allows_room_kind(int32_t kind);
} // namespace message_game
