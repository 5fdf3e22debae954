// An ordered list of objects that are not owned, with insertion before or
// after an element, removal, and two walks from the last element to the
// first. Indexes are 1-based; 0 means none.
#pragma once

#include "ilib/Dynarr.h"

#include <cstdint>

// What a list element answers on the two walks.
class WidgetListItem
{
public:
    virtual ~WidgetListItem() = default;
    virtual void list_draw() = 0;
    // The element's answer, given the answer so far.
    virtual bool list_any(bool so_far) = 0;
};

class WidgetList
{
public:
    Dynarr items{sizeof(WidgetListItem*), 5, 0}; // of WidgetListItem*

    WidgetList() = default;
    ~WidgetList() { clear(); }
    WidgetList(const WidgetList&) = delete;
    WidgetList& operator=(const WidgetList&) = delete;

    int32_t count() const { return items.count(); }

    WidgetListItem* get(int32_t index) const;
    // The last occurrence; 0 when absent.
    int32_t index_of(const WidgetListItem* item) const;
    // Nothing when the reference is not in the list.
    void insert_before(WidgetListItem* item, const WidgetListItem* reference);
    void insert_after(WidgetListItem* item, const WidgetListItem* reference);
    void remove(const WidgetListItem* item);
    void clear();
    void draw_all();
    bool any();
};
