#include "en2d/DialogSounds.h"

void DialogSoundSet::init(StringPool*) {}
void DialogSoundSet::free() {}
bool DialogSoundSet::load_table(const char*)
{
    return true;
}
bool DialogSoundSet::load_table_memory(const void*, int32_t)
{
    return true;
}
bool DialogSoundSet::add(const char*, int32_t, const char*)
{
    return false;
}
bool DialogSoundSet::find(const char*, uint32_t, DialogSoundEntry*& entry) const
{
    entry = nullptr;
    return false;
}
int32_t DialogSoundSet::event_mask(const char*)
{
    return 0;
}
int DialogSoundSet::compare(const void*, const void*)
{
    return 0;
}
bool DialogSoundSet::read_rows(Db&)
{
    return true;
}
