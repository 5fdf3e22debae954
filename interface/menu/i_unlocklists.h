// The unlock browser's instance of the line lists: the same picture buttons
// three to a line under the "UnlockItemList" names, each list with four
// captions (the name line, the style line, a body and a second body). A
// manager says whether its entries are classes and types (kind 1: no style
// line) or items and sets (kind 2: the entry's style word on the style
// line).
#pragma once

#include "menu/i_linelists.h"

#include <cstdint>

struct UnlockItemListNaming
{
    static constexpr const char* prefix = "UnlockItemList";
    static constexpr bool four_captions = true;
    static inline uint8_t hover = 0;
    // The four captions for the entry value (0 none).
    static void refresh_captions(LineList<UnlockItemListNaming>& list, int32_t value);
};

using UnlockItemListLine = LineListLine<UnlockItemListNaming>;
using UnlockItemListLineList = LineList<UnlockItemListNaming>;
using UnlockItemListFixedLineList = FixedLineList<UnlockItemListNaming>;
using UnlockItemListManyLineList = ManyLineList<UnlockItemListNaming>;
using UnlockItemListLinePanel = LinePanel<UnlockItemListNaming>;

class UnlockItemListLineLists : public LineLists<UnlockItemListNaming>
{
public:
    static constexpr int caption_names = 1;
    static constexpr int caption_styles = 2;

    // The word of the entry's style for the "Style" text.
    virtual void style_text(int32_t value, char* out, int32_t size) = 0;
    virtual int caption_kind() = 0;
};
