// The ring of widgets that take typed text. Each owns a receiver; at most
// one receiver has the focus and gets the keys, characters and clipboard
// requests through its callback. Main thread only.
#pragma once

#include <cstdint>

class KeyFocusChain;

// Callback messages.
enum KeyFocusMessage : int32_t
{
    kf_focus_gained = 0,
    kf_focus_lost = 1,
    kf_key_down = 2, // virtual key, key data
    kf_char = 3,     // character, key data
    kf_paste = 4,    // text (const char*), 0
    kf_copy = 5,     // put the selection on the opened, emptied clipboard
    kf_delete = 6,   // delete the selection (after kf_copy for a cut)
};

using KeyFocusCallback = void (*)(void* user, int32_t msg, intptr_t first, intptr_t second);

struct KeyFocusReceiver
{
    KeyFocusCallback callback = nullptr;
    void* user = nullptr;
    KeyFocusChain* chain = nullptr;
    KeyFocusReceiver* next = nullptr;
    KeyFocusReceiver* prev = nullptr;

    void init(KeyFocusCallback cb, void* user_data);
    // Marks it as in no chain (widgets call this after removing it).
    void clear();
    void send(int32_t msg, intptr_t first = 0, intptr_t second = 0)
    {
        if (callback)
            callback(user, msg, first, second);
    }
};

class KeyFocusChain
{
public:
    KeyFocusChain() = default;
    ~KeyFocusChain() { first_ = last_ = focused_ = nullptr; }
    KeyFocusChain(const KeyFocusChain&) = delete;
    KeyFocusChain& operator=(const KeyFocusChain&) = delete;

    void add(KeyFocusReceiver* r);
    void remove(KeyFocusReceiver* r);
    // Null takes the focus away.
    void set_focus(KeyFocusReceiver* r);
    void drop_focus(KeyFocusReceiver* r);
    void next(bool forward);
    // Hands key-down and character messages to the focused receiver; always
    // 0, so the window procedure goes on with the message.
    int filter_key(uint32_t msg, uintptr_t first, intptr_t second);
    void paste(const char* text);
    void copy();
    void cut_delete();

    KeyFocusReceiver* focused() const { return focused_; }
    KeyFocusReceiver* first() const { return first_; }
    KeyFocusReceiver* last() const { return last_; }

private:
    KeyFocusReceiver* first_ = nullptr;
    KeyFocusReceiver* last_ = nullptr;
    KeyFocusReceiver* focused_ = nullptr;
};

extern KeyFocusChain key_focus_chain;
