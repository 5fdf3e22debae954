// The dialog descriptions of the unlock browser as its host's list view
// holds them: "UnlockItemList" with its class part, type part and lists one
// and two, each with a line-list manager whose lists carry four captions.
#pragma once

#include "LineListsTree.h"

#include <string>

namespace menu_test {

inline void describe_unlock_list(DialogStore& s)
{
    auto group = [&](const char* name, std::initializer_list<const char*> children, int32_t x,
                     int32_t w) { s.add(2, name, x, 0, w, 700, mouse_flags, children); };
    group("UnlockItemList", {"UnlockItemListItemClassList"}, 0, 1000);
    group("UnlockItemListItemClassList",
          {"UnlockItemListListManager", "UnlockItemListItemTypeList", "UnlockItemListItemListTwo"},
          0, 1000);
    group("UnlockItemListItemTypeList", {"UnlockItemListListManager", "UnlockItemListItemListOne"},
          200, 800);
    group("UnlockItemListItemListOne", {"UnlockItemListListManager"}, 200, 600);
    group("UnlockItemListItemListTwo", {"UnlockItemListListManager"}, 600, 400);
    LineListsTree tree(s, "UnlockItemList");
    tree.build();
    for (const char* w : {"One", "Two", "Three", "Four", "Five", "Many"}) {
        DialogDesc* list = nullptr;
        dialog_res_sets.find_desc(tree.name(std::string(w) + "LineList"), list);
        for (const char* c : {"LineListTextTwo", "LineTextBody", "LineTextBodyTwo"}) {
            const char* n = tree.name(std::string(w) + c);
            s.add(3, n, 0, 180, 160, 20, mouse_flags);
            if (list)
                list->add_child(dialog_res_sets.intern(n));
        }
    }
}

} // namespace menu_test
