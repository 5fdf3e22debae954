// A position in a text that steps, measures, copies, searches and compares
// through the code-page table (CodePage.h), so code above it never asks
// which way characters are stored. It holds one pointer (null: no position)
// and owns nothing; comparisons between iterators compare the pointers.
//
// Copies write through this iterator's pointer, so they are for texts the
// caller may write, with room enough; the *_n forms bound by characters or
// bytes as the table does. A null iterator reads as an empty text.
#pragma once

#include "ilib/CodePage.h"

#include <cstddef>
#include <cstdint>

class TextIter
{
public:
    constexpr TextIter() = default;
    constexpr TextIter(std::nullptr_t) {}
    constexpr TextIter(char* p) : p_(p) {}
    constexpr TextIter(const char* p) : p_(const_cast<char*>(p)) {}

    // Position
    void clear() { p_ = nullptr; }
    void set(const char* p) { p_ = const_cast<char*>(p); }
    void set_b(const void* p) { p_ = static_cast<char*>(const_cast<void*>(p)); }
    void copy(const TextIter& other) { p_ = other.p_; }
    char* ptr() const { return p_; }
    bool is_null() const { return p_ == nullptr; }

    // Stepping
    uint32_t current() const { return p_ ? code_page.ops.current(p_) : 0; }
    TextIter& advance()
    {
        if (p_)
            p_ = code_page.ops.advance(p_);
        return *this;
    }
    TextIter post_advance()
    {
        TextIter old = *this;
        advance();
        return old;
    }
    // Stops at the terminator.
    TextIter& advance_n(int32_t n)
    {
        if (p_ && n > 0)
            p_ = code_page.ops.advance_n(p_, n);
        return *this;
    }
    // A copy moved n characters; n below 1 gives an unmoved copy.
    TextIter advanced(int32_t n) const
    {
        TextIter t = *this;
        t.advance_n(n);
        return t;
    }
    // Writes one character; the result is just after it.
    TextIter put(uint32_t c) const { return p_ ? TextIter(code_page.ops.put(p_, c)) : TextIter(); }

    // Comparison of positions
    bool is_at(const void* p) const { return p_ == p; }
    bool before(const TextIter& o) const { return p_ < o.p_; }
    bool after(const TextIter& o) const { return p_ > o.p_; }
    // With a null on either side, true only when both are null.
    bool not_after(const TextIter& o) const { return (p_ && o.p_) ? p_ <= o.p_ : (!p_ && !o.p_); }
    bool not_before(const TextIter& o) const { return (p_ && o.p_) ? p_ >= o.p_ : (!p_ && !o.p_); }
    bool operator==(const TextIter& o) const { return p_ == o.p_; }

    // Sizes
    int32_t length() const { return p_ ? code_page.ops.length(p_) : 0; }
    // Bytes before the terminator.
    int32_t byte_length() const { return p_ ? code_page.ops.byte_length(p_) : 0; }
    // Bytes with the terminator.
    int32_t byte_size() const { return byte_length() + code_page.char_width; }

    // Copies, with this iterator as destination.
    void copy_from(const TextIter& src) const;
    // The result is at the copied terminator.
    TextIter copy_text(const TextIter& src) const;
    // The bytes from begin up to end, then a terminator, whose position is
    // the result; a null end copies the whole text.
    TextIter copy_range(const TextIter& begin, const TextIter& end) const;
    void copy_text_n(const TextIter& src, int32_t n) const;
    void copy_bytes_n(const TextIter& src, int32_t n) const;
    void append_text(const TextIter& src) const;
    void append_text_n(const TextIter& src, int32_t n) const;
    void append_bytes_n(const TextIter& src, int32_t n) const;
    // A field of n bytes without its trailing blanks; a field without
    // trailing blanks is copied as n bytes (copy_bytes_n).
    void copy_field_trimmed(const TextIter& src, int32_t n) const;

    // Searching: null when absent.
    TextIter find_char(uint32_t c) const;
    TextIter find_last_char(uint32_t c) const;
    TextIter find_text(const TextIter& t) const;
    // The first character that is (not) in the set.
    TextIter find_first_of(const TextIter& set) const;
    TextIter find_first_not_of(const TextIter& set) const;
    // How many leading characters are not (are) in the set.
    int32_t span_excluding(const TextIter& set) const;
    int32_t span_including(const TextIter& set) const;
    // This iterator holds the rest of the text to split; each call returns
    // the next token (terminated in place) or null.
    TextIter next_token(const TextIter& delimiters);

    // Comparing texts: negative, 0 or positive.
    int32_t compare(const TextIter& o) const;
    int32_t compare_nocase(const TextIter& o) const;
    int32_t compare_n(const TextIter& o, int32_t n) const;
    int32_t compare_bytes_n(const TextIter& o, int32_t n) const;
    int32_t collate(const TextIter& o) const;
    int32_t collate_n(const TextIter& o, int32_t n) const;
    int32_t collate_nocase(const TextIter& o) const;
    int32_t collate_nocase_n(const TextIter& o, int32_t n) const;

    // Case of the whole text, in place.
    void to_lower() const;
    void to_upper() const;

private:
    char* p_ = nullptr;
};

inline uint32_t to_lower_char(uint32_t c)
{
    return code_page.ops.to_lower_char(c);
}

inline uint32_t to_upper_char(uint32_t c)
{
    return code_page.ops.to_upper_char(c);
}
