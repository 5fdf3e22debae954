#include "dialog/DialogManager.h"

DialogManager dialog_manager;
void DialogManager::init() {}
void DialogManager::clear() {}
void DialogManager::process() {}
void DialogManager::process(const KeyState&) {}
bool DialogManager::wants_keyboard()
{
    return false;
}
void DialogManager::draw() {}
uint32_t DialogManager::help_target()
{
    return 0;
}
void DialogManager::focus_dialog(DialogObject*) {}
uint32_t DialogManager::create_from_desc(const char*, uint32_t)
{
    return 0;
}
uint32_t DialogManager::create_in(const DialogDesc&, uint32_t)
{
    return 0;
}
uint32_t DialogManager::create_in_root(const char*)
{
    return 0;
}
uint32_t DialogManager::create_desc_in_root(const DialogDesc&)
{
    return 0;
}
uint32_t DialogManager::create_under(const char*, DialogObject*)
{
    return 0;
}
uint32_t DialogManager::create_under_object(const DialogDesc&, DialogObject*)
{
    return 0;
}
uint32_t DialogManager::create(const DialogDesc&, HandleCollection&, uint32_t, uint32_t, uint32_t)
{
    return 0;
}
void DialogManager::remove(uint32_t) {}
bool DialogManager::find(uint32_t, DialogObject*&) const
{
    return false;
}
uint32_t DialogManager::find_child(const char*, uint32_t)
{
    return 0;
}
uint32_t DialogManager::find_root_child(const char*)
{
    return 0;
}
uint32_t DialogManager::find_child_in(const char*, DialogObject*)
{
    return 0;
}
uint32_t DialogManager::find_child_by_name(const char*, const HandleCollection&) const
{
    return 0;
}
void DialogManager::bring_to_front(uint32_t) {}
void DialogManager::dispatch(const KeyStateEvent&) {}

bool DialogManager::find_kind(uint32_t, DialogObject*& out, int32_t) const
{
    out = nullptr;
    return false;
}
