/*
 * Edits zero-terminated text in place, keeping the caret between 0 and the length and the length
 * within the limit. init comes first: until then the limit is 0 and insert refuses everything.
 */
#include "window/TextField.h"

#include <cstring>

namespace plat {

void TextField::init(int limit)
{
    limit_ = limit < 1 ? 1 : limit > max_limit ? max_limit : limit;
    length_ = 0;
    caret_ = 0;
    text_[0] = 0;
}

bool TextField::insert(char c)
{
    if (c < 32 || c > 126 || length_ >= limit_)
        return false;
    // The count includes the terminating zero: with "abc" and the caret at 1, three bytes move up.
    std::memmove(text_ + caret_ + 1, text_ + caret_, static_cast<size_t>(length_ - caret_) + 1);
    text_[caret_++] = c;
    ++length_;
    return true;
}

int TextField::insert_text(const char* utf8)
{
    int n = 0;
    for (const char* p = utf8; *p; ++p) {
        // Bytes of multi-byte characters are all above 127: dropped.
        if (insert(*p))
            ++n;
    }
    return n;
}

bool TextField::backspace()
{
    if (caret_ == 0)
        return false;
    // After the step left, the character to remove is the one at the caret, which erase takes out.
    --caret_;
    return erase();
}

bool TextField::erase()
{
    if (caret_ >= length_)
        return false;
    std::memmove(text_ + caret_, text_ + caret_ + 1, static_cast<size_t>(length_ - caret_));
    --length_;
    return true;
}

void TextField::move_left()
{
    if (caret_ > 0)
        --caret_;
}

void TextField::move_right()
{
    if (caret_ < length_)
        ++caret_;
}

void TextField::set_text(const char* text)
{
    length_ = 0;
    caret_ = 0;
    text_[0] = 0;
    if (text)
        insert_text(text);
}

int TextField::copy_to(char* out, int size) const
{
    if (size <= 0)
        return 0;
    // One byte is kept for the zero, so a size of 4 copies at most 3 characters.
    int n = length_ < size - 1 ? length_ : size - 1;
    std::memcpy(out, text_, static_cast<size_t>(n));
    out[n] = 0;
    return n;
}

} // namespace plat
