#include "en2d/DialogDesc.h"

void DialogDesc::clear() {}
void DialogDesc::destroy() {}
void DialogDesc::init_defaults() {}
void DialogDesc::copy(const DialogDesc&) {}
bool DialogDesc::read_from(Filetxt&)
{
    return false;
}
bool DialogDesc::read_from(Filetxt&, DialogResSets&)
{
    return false;
}
void DialogDesc::add_child(const char*) {}
DialogDescExtra& DialogDesc::make_extra()
{
    static DialogDescExtra none;
    return none;
}
int DialogDesc::compare_names(const void*, const void*)
{
    return 0;
}
int32_t DialogDesc::kind_of(const char*)
{
    return 0;
}
