// In-game messages (news and advice) shown in the news box and the message
// log. A Message is the plain kind a firm's inbox holds; a GameMessage is
// the kind the message centre makes and holds, bound to a firm and waiting
// a number of days before delivery. Both are saved as one 26-byte block of
// their fields, the text's length and the text, and the kind's own part.
#pragma once

#include <cstdint>
#include <string>

class File;
class GameMessage;

class Message
{
public:
    static constexpr int32_t record_size = 26;

    int16_t type = 0; // "message" row
    int32_t day = 0;
    float minute = 0.0f;  // of the day it was dated
    int32_t shown_at = 0; // real-time ms when it entered a ring
    int32_t key1 = 0;     // a layout or unit number; 0 = none
    int32_t key2 = 0;     // that object's reference value

    Message() = default;
    virtual ~Message() = default;
    Message(const Message&) = delete;
    Message& operator=(const Message&) = delete;

    // ---- the kind's operations, in slot order
    virtual GameMessage* as_game_message() { return nullptr; }
    virtual void on_text_freed() {}
    // The kind's own part of the record: nothing for a plain message.
    virtual int save(File&) const { return 1; }
    virtual int load(File&) { return 1; }

    // A null text changes nothing; otherwise the type and a copy of it.
    void set_text(int32_t message_type, const char* text);
    void free_text();
    // Null when the message has none.
    const char* text() const { return has_text_ ? text_.c_str() : nullptr; }
    void stamp_date();
    void stamp_time();
    // The fields a plain copy takes: type, text, date and keys.
    void copy_to(Message& copy) const;

    // True for the types whose message opens a window.
    static bool type_has_action(int32_t message_type);

    // The fields' block, the text and the kind's part. 1 on success; a
    // refused read leaves the message as it was.
    int save_record(File& file) const;
    int load_record(File& file);

private:
    std::string text_;
    bool has_text_ = false;
};

class GameMessage final : public Message
{
public:
    int16_t firm = 0;     // 0 = none
    int32_t firm_ref = 0; // the firm's reference value when it was bound
    int16_t delay = 0;    // days still to wait

    GameMessage* as_game_message() override { return this; }
    int save(File& file) const override;
    int load(File& file) override;

    // Binds the firm, draws the delay of the type's row and dates it.
    void set_firm(int32_t firm_number);
};

// A firm's value that changes when its number is given to another firm.
int32_t firm_reference_value(int32_t firm_number);
