// Input-method support: East Asian typing through the system's input
// method while the game draws everything itself. The input-method functions
// are bound by name at run time, so the game runs where they are missing
// (each keeps a fallback result). The window procedure hands every message
// here first; composition, candidate and reading texts are kept for the
// interface to draw, finished text goes to the window procedure as
// character messages. One global object; main thread only.
#pragma once

#include "win32/Win32Types.h"

#include <cstdint>

// A growable UTF-16 string of at most 65535 characters.
class WideString
{
public:
    static constexpr uint32_t max_capacity = 65535;

    WideString() = default;
    ~WideString() { free(); }
    WideString(const WideString&) = delete;
    WideString& operator=(const WideString&) = delete;

    // Room for size characters: doubles (256 from empty), or takes twice
    // size when that is more; false, with the content kept, past max_capacity.
    bool grow(uint32_t size);
    bool assign(const char16_t* text, uint32_t length);
    void clear() { length_ = 0; }
    void free();

    const char16_t* data() const { return buf_; }
    char16_t* buffer() { return buf_; }
    // Within the capacity.
    void set_length(uint32_t n) { length_ = n < capacity_ ? n : capacity_; }
    uint32_t length() const { return length_; }
    uint32_t capacity() const { return capacity_; }

private:
    char16_t* buf_ = nullptr;
    uint32_t capacity_ = 0;
    uint32_t length_ = 0;
};

class ImeSupport
{
public:
    static constexpr int max_candidates = 10;
    static constexpr int candidate_chars = 256;

    // Input modes.
    enum Mode : int32_t
    {
        mode_off = 0,
        mode_native = 1,
        mode_alphanumeric = 2
    };

    ImeSupport();
    ~ImeSupport();
    ImeSupport(const ImeSupport&) = delete;
    ImeSupport& operator=(const ImeSupport&) = delete;

    // Loads the libraries and binds what they offer; nothing when loaded.
    void init();
    // Back to the fallbacks; unloads the libraries.
    void free();
    void enable(bool on);
    bool enabled() const;

    // True when the message was consumed: the window procedure then stops.
    bool handle_message(plat::WindowHandle hwnd, uint32_t msg, plat::WParam wparam,
                        plat::LParam lparam);

    // Texts for the interface in the game's code page, each with a terminator
    // of the character width; true when the whole text and it fitted.
    bool composition_text(char* buf, int32_t size) const;
    bool reading_text(char* buf, int32_t size) const;
    bool candidate_text(int32_t n, char* buf, int32_t size) const;
    // A horizontal list's entries on one line, with the selected entry's place in it.
    bool horizontal_candidate_text(char* buf, int32_t size, int32_t& sel_start,
                                   int32_t& sel_length) const;
    bool candidate_count(int32_t& out) const;
    bool language_text(char* buf, int32_t size) const;
    int32_t composition_cursor() const;
    int32_t input_mode() const;

    // A synthetic press and release of a virtual key.
    void tap_key(uint8_t vk);

    void refresh_state();
    // Language and version of the known Chinese IMEs; 0 for the rest.
    uint32_t ime_id(uint32_t* low_version = nullptr);
    void finish_composition(bool send);
    void save_context(plat::WindowHandle hwnd);
    // Fills the candidate page from a candidate list as the system gives it
    // (header of six 32-bit words, offsets, then the strings); false, with
    // nothing changed, for a list that does not hold together.
    bool read_candidate_list(const uint8_t* list, uint32_t size);
};

extern ImeSupport ime_support;
