// The opinions the guests record: one list for the game, equal opinions kept
// once, and the sign items that show a guest's complaints and needs.
#include "firms/OpinionList.h"

#include "firms/FirmTables.h"
#include "items/ItemTables.h"

#include "ilib/Misc.h"

void Opinion::set(int32_t t, int32_t f, int32_t l, int32_t a, int32_t c, int32_t v)
{
    type = t;
    firm = f;
    layout = l;
    area = a;
    code = c;
    value = v;
    // Types are 1-based rows of the opinion table; a type outside it leaves the letter 0 instead
    // of reading past the table.
    const OpinionRecord* r = t >= 1 && t <= opinion_res.count ? opinion_res.row(t) : nullptr;
    letter = r ? r->letter : 0;
}

bool OpinionList::accepts(int32_t type, int32_t, int32_t, int32_t, int32_t)
{
    if (type == 1 || type == 5)
        return misc.random(100) < 31;
    return true;
}

int32_t OpinionList::merge(std::unique_ptr<Opinion> o)
{
    if (!o)
        return 0;
    // Resolved opinions are passed over, so a complaint raised again after its remedy gets a new
    // entry. The value is not part of same_as: an equal opinion keeps its first value and the new
    // one is dropped.
    for (int32_t n = count(); n >= 1; --n)
        if (const Opinion* e = get(n); e && !e->resolved() && e->same_as(*o))
            return n;
    auto& list = store();
    list.push_back(std::move(o));
    // The number is the size after the push, which is the 1-based index get() expects; remove()
    // only empties a slot, so numbers stay valid.
    const int32_t n = count();
    list.back()->number = n;
    return n;
}

void OpinionList::resolve_type17(int32_t unit)
{
    for (int32_t n = count(); n >= 1; --n)
        if (Opinion* e = get(n); e && e->type == 17 && e->code == unit && !e->resolved())
            e->expiry = 1;
}

void OpinionList::resolve_type18(int32_t wish, int32_t unit)
{
    // The wish sits in code, so the unit is matched through value.
    for (int32_t n = count(); n >= 1; --n)
        if (Opinion* e = get(n);
            e && e->type == 18 && e->code == wish && e->value == unit && !e->resolved())
            e->expiry = 1;
}

int32_t OpinionList::sign_a()
{
    return item_res.find("SIGNA");
}

int32_t OpinionList::sign_b()
{
    return item_res.find("SIGNB");
}
