/*
 * Keeps the firms in a pointer array and passes the frame step and month end on to them. A firm is
 * numbered when it is appended and initialised only after that, so its init can already rely on
 * its number. Both loops run downwards and skip empty numbers.
 */
#include "firms/FirmList.h"

FirmList firm_list;

FirmList::FirmList() : list_(grow_step, reuse_delay, PtrArray::kind_of<Firm>()) {}

FirmList::~FirmList()
{
    clear();
}

int32_t FirmList::add_new(int32_t row)
{
    Firm* f = Firm::create(row);
    const int32_t n = append(f);
    if (n)
        f->init(row);
    return n;
}

int32_t FirmList::append(Firm* firm)
{
    if (!firm)
        return 0;
    const int32_t n = list_.add(&firm);
    firm->number = n;
    ++changes;
    return n;
}

void FirmList::remove(int32_t n)
{
    list_.remove(n);
    ++changes;
}

void FirmList::clear()
{
    list_.free();
    ++changes;
}

void FirmList::frame_step()
{
    for (int32_t n = count(); n >= 1; --n)
        if (Firm* f = get(n))
            f->frame_step();
}

void FirmList::month_end()
{
    for (int32_t n = count(); n >= 1; --n)
        if (Firm* f = get(n))
            f->month_end();
}
