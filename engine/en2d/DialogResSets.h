// The one store of the dialog system's named resources: fonts and texts by
// case-insensitive name.
#pragma once

#include "ilib/TextCollection.h"

class DialogFontEntry;

// The texts kind: entries {section, key, text}.
class DialogTextSets
{
public:
    bool find(const char* section, const char* key, TextCollection::Entry*& entry) const;
};

class DialogResSets
{
public:
    bool find_font(const char* name, DialogFontEntry*& entry) const;

    DialogTextSets texts;
};

extern DialogResSets dialog_res_sets;
