#include "en2d/WidgetList.h"

#include <cstddef>

WidgetListItem* WidgetList::get(int32_t index) const
{
    return index >= 1 && index <= count() ? items[size_t(index - 1)] : nullptr;
}

int32_t WidgetList::index_of(const WidgetListItem* item) const
{
    for (int32_t i = count(); i >= 1; --i)
        if (items[size_t(i - 1)] == item)
            return i;
    return 0;
}

void WidgetList::insert_before(WidgetListItem* item, const WidgetListItem* reference)
{
    const int32_t at = index_of(reference);
    if (at)
        items.insert(items.begin() + (at - 1), item);
}

void WidgetList::insert_after(WidgetListItem* item, const WidgetListItem* reference)
{
    const int32_t at = index_of(reference);
    if (at)
        items.insert(items.begin() + at, item);
}

void WidgetList::remove(const WidgetListItem* item)
{
    const int32_t at = index_of(item);
    if (at)
        items.erase(items.begin() + (at - 1));
}

void WidgetList::clear()
{
    items.clear();
    items.shrink_to_fit();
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
