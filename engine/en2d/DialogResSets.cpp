#include "en2d/DialogResSets.h"

#include "en2d/DialogDesc.h"

DialogResSets dialog_res_sets;

bool DialogTextSets::find(const char*, const char*, TextCollection::Entry*& entry) const
{
    entry = nullptr;
    return false;
}

bool DialogResSets::load()
{
    return load(set_path);
}
bool DialogResSets::load(const char*)
{
    return false;
}
void DialogResSets::free() {}
bool DialogResSets::load_set_file(const char*)
{
    return true;
}
bool DialogResSets::load_desc_file(const char*)
{
    return false;
}
bool DialogResSets::load_desc_memory(const void*, int32_t)
{
    return false;
}
bool DialogResSets::add_desc(DialogDesc*)
{
    return false;
}
bool DialogResSets::find_desc(const char*, DialogDesc*& desc) const
{
    desc = nullptr;
    return false;
}
bool DialogResSets::find_bitmap(const char*, uint8_t, BitmapInfo2*& entry)
{
    entry = nullptr;
    return false;
}
bool DialogResSets::find_font(const char*, DialogFontEntry*& entry) const
{
    entry = nullptr;
    return false;
}
bool DialogResSets::find_sound(const char*, uint32_t, DialogSoundEntry*& entry) const
{
    entry = nullptr;
    return false;
}
const char* DialogResSets::add_unnamed_text(const char*, int32_t)
{
    return nullptr;
}
const char* DialogResSets::intern(const char*)
{
    return nullptr;
}
const char* DialogResSets::find_name(const char*) const
{
    return nullptr;
}
bool DialogResSets::load_pack_bitmaps(const void*, int32_t)
{
    return false;
}
DialogDesc* DialogResSets::desc_at(uint32_t) const
{
    return nullptr;
}
void DialogResSets::init_kinds() {}
