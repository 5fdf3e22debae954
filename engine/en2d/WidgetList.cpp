/*
 * Stores object pointers in a Dynarr and finds an element's index before inserting beside it or
 * removing it. Both walks fetch elements through get, which returns null where there is none.
 */
#include "en2d/WidgetList.h"

#include <cstring>

WidgetListItem* WidgetList::get(int32_t index) const
{
    // element gives the address of the slot, so the pointer is copied out of it.
    const void* e = items.element(index);
    if (!e)
        return nullptr;
    WidgetListItem* p = nullptr;
    std::memcpy(&p, e, sizeof p);
    return p;
}

int32_t WidgetList::index_of(const WidgetListItem* item) const
{
    for (int32_t i = count(); i >= 1; --i)
        if (get(i) == item)
            return i;
    return 0;
}

void WidgetList::insert_before(WidgetListItem* item, const WidgetListItem* reference)
{
    const int32_t at = index_of(reference);
    if (at)
        items.insert_at(at, &item);
}

void WidgetList::insert_after(WidgetListItem* item, const WidgetListItem* reference)
{
    const int32_t at = index_of(reference);
    if (at)
        items.insert_at(at + 1, &item);
}

void WidgetList::remove(const WidgetListItem* item)
{
    const int32_t at = index_of(item);
    if (at)
        items.remove(at);
}

void WidgetList::clear()
{
    items.clear(1);
}

void WidgetList::draw_all()
{
    // By index: an element may change the list while it is visited.
    for (int32_t i = count(); i >= 1; --i)
        if (WidgetListItem* e = get(i))
            e->list_draw();
}

bool WidgetList::any()
{
    bool r = false;
    for (int32_t i = count(); i >= 1; --i)
        if (WidgetListItem* e = get(i))
            r = e->list_any(r) || r;
    return r;
}
