// The special-word table: a trie over the words, records sorted by key.
#include "en2d/SWordTable.h"

SWordTable sword_table;

void SWordNode::destroy() {}
int SWordRecord::draw_picture(int16_t, int16_t, int, const char*, BmpRes*, uint32_t, int16_t,
                              int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, float,
                              int16_t, int16_t) const
{
    return 0;
}
void SWordRecord::sprite_name(uint32_t, char out[24]) const
{
    out[0] = 0;
}
void SWordTable::init() {}
void SWordTable::destroy() {}
void SWordTable::load(const char*, BmpRes*) {}
void SWordTable::load_records(const char*) {}
void SWordTable::load_rows(const char*, int32_t, int32_t) {}
void SWordTable::build_trie() {}
void SWordTable::insert_word(const char*, int32_t) {}
bool SWordTable::match(const char*, int32_t&, int32_t&) const
{
    return false;
}
void SWordTable::replace_at(char*, int32_t, int32_t) {}
int32_t SWordTable::replace_words(char*, bool) const
{
    return 0;
}
int32_t SWordTable::picture_index(uint32_t)
{
    return 0;
}
int32_t SWordTable::find_by_picture(const char*) const
{
    return 0;
}
const SWordRecord* SWordTable::record_of(uint32_t) const
{
    return nullptr;
}
int SWordTable::compare_keys(const void*, const void*)
{
    return 0;
}
