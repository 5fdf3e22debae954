// The text of an edit field: at most a fixed number of printable ASCII
// characters (what the field's bitmap font shows) and a caret. Input that
// would go past the limit, or that is not printable ASCII, is dropped.
#pragma once

namespace plat {

class TextField
{
public:
    static constexpr int max_limit = 255;

    // limit: the most characters the field takes (1 to max_limit).
    void init(int limit);

    // Typed text as UTF-8: each printable ASCII character is inserted at
    // the caret while there is room; the number inserted.
    int insert_text(const char* utf8);
    bool insert(char c);
    bool backspace();
    bool erase();
    void move_left();
    void move_right();
    void move_home() { caret_ = 0; }
    void move_end() { caret_ = length_; }
    // Replaces the text (cut to the limit); the caret goes to its end.
    void set_text(const char* text);

    const char* text() const { return text_; }
    int length() const { return length_; }
    int caret() const { return caret_; }
    int limit() const { return limit_; }
    // Copies the text into out (size bytes with the zero); its length.
    int copy_to(char* out, int size) const;

private:
    char text_[max_limit + 1] = {};
    int limit_ = 0;
    int length_ = 0;
    int caret_ = 0;
};

} // namespace plat
