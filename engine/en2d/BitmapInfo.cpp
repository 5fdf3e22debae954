#include "en2d/BitmapInfo.h"

void BitmapInfo2::init_whole(const char*) {}
void BitmapInfo2::init_rect(const char*, const char*, int16_t, int16_t, int16_t, int16_t) {}
void BitmapInfo2::clear() {}
int32_t BitmapInfo2::acquire()
{
    return ++users;
}
void BitmapInfo2::release() {}
void BitmapInfo2::set_texture(Texture*) {}

void BitmapInfoSet::init(StringPool*) {}
void BitmapInfoSet::free() {}
bool BitmapInfoSet::load_table(const char*)
{
    return true;
}
bool BitmapInfoSet::load_table_memory(const void*, int32_t)
{
    return true;
}
bool BitmapInfoSet::add_entry(const char*, const char*, int16_t, int16_t, int16_t, int16_t)
{
    return false;
}
bool BitmapInfoSet::add_whole_texture(const char*)
{
    return false;
}
bool BitmapInfoSet::find(const char*, uint8_t, BitmapInfo2*& entry) const
{
    entry = nullptr;
    return false;
}
int BitmapInfoSet::compare(const void*, const void*)
{
    return 0;
}
bool BitmapInfoSet::insert(BitmapInfo2*)
{
    return false;
}
bool BitmapInfoSet::read_rows(Db&)
{
    return true;
}
