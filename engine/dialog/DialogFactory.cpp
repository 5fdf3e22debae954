// The kind -> object factory of the dialog manager, and the finds of the
// kinds. Each kind adds its case and its find here.
#include "dialog/DialogGroup.h"
#include "dialog/DialogManager.h"
#include "en2d/DialogText.h"

DialogObject* DialogManager::make_object(int32_t kind)
{
    switch (kind) {
    case DialogObject::kind_object:
        return new DialogObject;
    case DialogGroup::kind_group:
        return new DialogGroup;
    case DialogText::kind_text:
        return new DialogText;
    default:
        return nullptr;
    }
}

bool DialogManager::find_group(uint32_t id, DialogGroup*& out) const
{
    return find_as(id, out, DialogGroup::kind_group);
}

bool DialogManager::find_text(uint32_t id, DialogText*& out) const
{
    return find_as(id, out, DialogText::kind_text);
}
