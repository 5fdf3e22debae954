// Reads one description entry of the text format into a DialogDesc: a
// type name or an earlier description's name, the entry's name, then
// properties between "{" and "}". Names are pooled in the given store.
// Each operation answers false when its tokens are missing or wrong.
#pragma once

#include <cstdint>

class DialogResSets;
class Filetxt;
struct DialogDesc;

class DialogDescReader
{
public:
    // Children a description may name; a longer list is malformed.
    static constexpr int32_t max_children = 4096;

    DialogDescReader(Filetxt& text, DialogResSets& sets) : text_(text), sets_(sets) {}

    bool read(DialogDesc& desc);
    void skip_comments();
    bool read_type(DialogDesc& desc);
    bool read_base(DialogDesc& desc);
    bool read_children(DialogDesc& desc);
    bool read_extra(DialogDesc& desc);
    // Word lists never fail; the first other token is left unread.
    void read_attach(uint32_t& word);
    void read_align(uint32_t& word);
    uint32_t read_flag_words();
    void read_flag_up(uint32_t& flags);
    void read_flag_down(uint32_t& flags);
    bool read_name(const char*& name);
    bool read_text(const char*& text);
    bool read_colour(uint32_t& colour);
    bool read_pair(int32_t& x, int32_t& y);
    bool read_vector(float (&v)[3]);
    bool read_border(int16_t& left, int16_t& top, int16_t& right, int16_t& bottom);
    bool read_float(float& v);
    bool read_uint(uint32_t& v);
    bool read_int(int32_t& v);
    bool read_short(int16_t& v);

    // Bits of a word of each list; false when the token is none of them.
    static bool attach_bits(const char* word, uint32_t& bits);
    static bool align_bits(const char* word, uint32_t& bits);
    static bool flag_bits(const char* word, uint32_t& bits);

private:
    bool read_property(const char* key, DialogDesc& desc);

    Filetxt& text_;
    DialogResSets& sets_;
};
