#include "en2d/DialogResSets.h"

DialogResSets dialog_res_sets;

bool DialogTextSets::find(const char*, const char*, TextCollection::Entry*& entry) const
{
    entry = nullptr;
    return false;
}

bool DialogResSets::find_font(const char*, DialogFontEntry*& entry) const
{
    entry = nullptr;
    return false;
}
