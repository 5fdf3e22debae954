/*
 * Answers modal boxes either through SDL or, when no one can see them, through a hook or the
 * default button. message_box picks the way with is_headless, builds the SDL buttons from the
 * style bits, and falls back to unseen_answer when SDL cannot give an answer. Both ways share
 * buttons_for and default_index, so the default button is the same on screen and off. The hook is
 * process-wide, the unseen flag is per thread, and the owner pair has its own lock.
 */
#include "win32/MsgBox.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace plat {

namespace {
std::atomic<BoxAnswerHook> g_answer_hook{nullptr};
thread_local bool t_last_unseen = false;

// The window layer's window, the owner a box may be shown over.
std::mutex g_owner_lock;
WindowHandle g_owner = nullptr;
SDL_Window* g_owner_window = nullptr;

SDL_Window* owner_window(WindowHandle owner)
{
    std::lock_guard<std::mutex> g(g_owner_lock);
    // An owner other than the registered one gets no parent window, and its box stands alone.
    return owner && owner == g_owner ? g_owner_window : nullptr;
}

struct ButtonSet
{
    int count;
    // ids and labels run in parallel; entries from count on are zero or null and must not be used.
    int ids[3];
    const char* labels[3];
};

ButtonSet buttons_for(uint32_t style)
{
    switch (style & mb_type_mask) {
    case mb_okcancel:
        return {2, {id_ok, id_cancel}, {"OK", "Cancel"}};
    case mb_abortretryignore:
        return {3, {id_abort, id_retry, id_ignore}, {"Abort", "Retry", "Ignore"}};
    case mb_yesnocancel:
        return {3, {id_yes, id_no, id_cancel}, {"Yes", "No", "Cancel"}};
    case mb_yesno:
        return {2, {id_yes, id_no}, {"Yes", "No"}};
    case mb_retrycancel:
        return {2, {id_retry, id_cancel}, {"Retry", "Cancel"}};
    default:
        return {1, {id_ok}, {"OK"}};
    }
}

int default_index(uint32_t style, int count)
{
    int i = 0;
    if ((style & mb_defbutton_mask) == mb_defbutton2)
        i = 1;
    else if ((style & mb_defbutton_mask) == mb_defbutton3)
        i = 2;
    // A style may name a button the set lacks: mb_yesno with mb_defbutton3 gives 2, which is not
    // below 2, so the first button, Yes, is the default.
    return i < count ? i : 0;
}
// A box nobody can see: its text goes to standard error, and the answer is
// the installed hook's or the default button's, alike headless and where a
// display cannot show the box.
int unseen_answer(const char* text, const char* caption, uint32_t style)
{
    t_last_unseen = true;
    std::fprintf(stderr, "[%s] %s\n", caption, text);
    std::fflush(stderr);
    // Loaded once, so that a hook cleared by another thread between the test and the call cannot
    // turn into a null call.
    BoxAnswerHook hook = g_answer_hook.load();
    return hook ? hook(text, caption, style) : default_answer(style);
}
} // namespace

bool is_headless()
{
    const char* h = std::getenv("TAVRIN_HEADLESS");
    // An empty value or "0" counts as not set, and the display variables then decide.
    if (h && *h && std::strcmp(h, "0") != 0)
        return true;
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return !(x && *x) && !(w && *w);
}

bool last_box_unseen()
{
    return t_last_unseen;
}

void set_box_owner_window(WindowHandle owner, SDL_Window* window)
{
    std::lock_guard<std::mutex> g(g_owner_lock);
    // Forgetting the window forgets the owner too, so the pair never names an owner without a
    // window.
    g_owner = window ? owner : nullptr;
    g_owner_window = window;
}

void set_box_answer_hook(BoxAnswerHook hook)
{
    g_answer_hook.store(hook);
}

int default_answer(uint32_t style)
{
    ButtonSet b = buttons_for(style);
    return b.ids[default_index(style, b.count)];
}

void debug_output(const char* text)
{
    std::fputs(text, stderr);
    std::fflush(stderr);
}

int show_system_cursor(bool show)
{
    static std::atomic<int> count{0};
    const int now = count += show ? 1 : -1;
    // Only a crossing of the threshold changes what the window shows.
    if (SDL_WasInit(SDL_INIT_VIDEO) && (now >= 0) != (now - (show ? 1 : -1) >= 0))
        SDL_ShowCursor(now >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return now;
}

int message_box(WindowHandle owner, const char* text, const char* caption, uint32_t style)
{
    if (!text)
        text = "";
    if (!caption)
        caption = "";
    // Cleared for each box, so that last_box_unseen speaks of this one even after an earlier
    // unseen box.
    t_last_unseen = false;
    if (is_headless())
        return unseen_answer(text, caption, style);

    ButtonSet set = buttons_for(style);
    int def = default_index(style, set.count);
    SDL_MessageBoxButtonData buttons[3];
    for (int i = 0; i < set.count; ++i) {
        buttons[i].flags = 0;
        if (i == def)
            buttons[i].flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        // A lone button takes both Return and Escape. Abort, Retry, Ignore has no button for
        // Escape.
        if (set.ids[i] == id_cancel || set.ids[i] == id_no || set.count == 1)
            buttons[i].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        // The Windows id serves as SDL's button id, so the answer needs no translation.
        buttons[i].buttonid = set.ids[i];
        buttons[i].text = set.labels[i];
    }
    Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
    switch (style & mb_icon_mask) {
    case mb_iconerror:
        flags = SDL_MESSAGEBOX_ERROR;
        break;
    case mb_iconwarning:
        flags = SDL_MESSAGEBOX_WARNING;
        break;
    default:
        break;
    }
    SDL_MessageBoxData data{};
    data.flags = flags;
    data.window = owner_window(owner);
    data.title = caption;
    data.message = text;
    data.numbuttons = set.count;
    data.buttons = buttons;
    int answer = 0;
    // A negative answer names no button and is treated like a failed call; last_box_unseen then
    // reports true.
    if (SDL_ShowMessageBox(&data, &answer) != 0 || answer < 0)
        return unseen_answer(text, caption, style);
    return answer;
}

} // namespace plat
