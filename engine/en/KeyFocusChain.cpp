/*
 * Keeps receivers in a doubly linked list with one focus pointer, and turns key messages and
 * clipboard requests into callbacks to the focused one. The links live in the receivers, so each
 * must stay alive until remove() has unlinked it. Focus changes store the new pointer before
 * sending, so a callback that asks focused() sees the new state.
 */
#include "en/KeyFocusChain.h"

#include "window/WindowMsg.h"

KeyFocusChain key_focus_chain;

void KeyFocusReceiver::init(KeyFocusCallback cb, void* user_data)
{
    callback = cb;
    user = user_data;
    chain = nullptr;
    next = prev = nullptr;
}

void KeyFocusReceiver::clear()
{
    // Neighbours are not relinked, so calling this on a receiver still in a chain would leave them
    // pointing at it.
    chain = nullptr;
    next = prev = nullptr;
}

void KeyFocusChain::add(KeyFocusReceiver* r)
{
    if (!r || r->chain)
        return;
    r->chain = this;
    r->next = nullptr;
    r->prev = last_;
    if (last_)
        last_->next = r;
    else
        first_ = r;
    last_ = r;
}

void KeyFocusChain::remove(KeyFocusReceiver* r)
{
    // A receiver of another chain is not ours to unlink.
    if (!r || r->chain != this)
        return;
    if (first_ == last_) {
        if (focused_) {
            KeyFocusReceiver* f = focused_;
            focused_ = nullptr;
            f->send(kf_focus_lost);
        }
    } else if (focused_ == r) {
        // This must come before the unlinking, since next() finds the new holder through r's own
        // links.
        next(true);
    }
    if (r->prev)
        r->prev->next = r->next;
    else
        first_ = r->next;
    if (r->next)
        r->next->prev = r->prev;
    else
        last_ = r->prev;
    // A callback run above may have given the focus back to r, which is about to leave.
    if (focused_ == r)
        focused_ = nullptr;
    r->chain = nullptr;
    r->next = r->prev = nullptr;
}

void KeyFocusChain::set_focus(KeyFocusReceiver* r)
{
    if (r == focused_)
        return;
    KeyFocusReceiver* old = focused_;
    focused_ = r;
    if (old)
        old->send(kf_focus_lost);
    if (r)
        r->send(kf_focus_gained);
}

void KeyFocusChain::drop_focus(KeyFocusReceiver* r)
{
    focused_ = nullptr;
    if (r)
        r->send(kf_focus_lost);
}

void KeyFocusChain::next(bool forward)
{
    if (!focused_ || !first_ || first_ == last_)
        return;
    KeyFocusReceiver* old = focused_;
    // Wraps round at both ends: forward from the last receiver goes to the first.
    KeyFocusReceiver* now =
        forward ? (old->next ? old->next : first_) : (old->prev ? old->prev : last_);
    focused_ = now;
    old->send(kf_focus_lost);
    now->send(kf_focus_gained);
}

int KeyFocusChain::filter_key(uint32_t msg, uintptr_t first, intptr_t second)
{
    if (!focused_)
        return 0;
    if (msg == plat::wm_keydown)
        focused_->send(kf_key_down, static_cast<intptr_t>(first), second);
    else if (msg == plat::wm_char)
        focused_->send(kf_char, static_cast<intptr_t>(first), second);
    return 0;
}

void KeyFocusChain::paste(const char* text)
{
    if (focused_)
        focused_->send(kf_paste, reinterpret_cast<intptr_t>(text), 0);
}

void KeyFocusChain::copy()
{
    if (focused_)
        focused_->send(kf_copy);
}

void KeyFocusChain::cut_delete()
{
    if (focused_)
        focused_->send(kf_delete);
}
