/*
 * Counts the users of a row's model and turns the first and the last of them into taking and
 * giving back a reference on its model slot. load_async only marks a request; the first step takes
 * the reference, and later ones load until the slot is idle. load drives these steps itself while
 * a load is under way, then counts its user. A request that has not been stepped holds no
 * reference, so cancel gives one back only in the loading state.
 */
#include "units/UnitModel.h"

#include "units/UnitLog.h"
#include "units/UnitTables.h"

#include "enfx/ModelRes.h"
#include "enfx/PEmiRes.h"
#include "enfx/ResWait.h"

#include <string>

namespace {

UnitRow* row_of(int32_t row)
{
    return unit_res.row(row);
}

// Both ways of loading call this before they take the slot, so the slot has its parameters when
// loading begins.
void set_parameters(const UnitRow& r)
{
    const uint8_t animated = r.anim_group != 0 ? 1 : 0;
    model_res.set_slot_info(r.model_slot, animated, animated, 0, r.load_lod);
}

} // namespace

int32_t UnitModel::load(int32_t row)
{
    UnitRow* r = row_of(row);
    if (!r)
        return 0;
    // A load in steps that never ends must not hold the game: it is given up.
    const uint32_t began = res_wait::clock();
    bool dropped = false;
    while (!is_idle(row)) {
        if (res_wait::clock() - began >= wait_limit_ms) {
            unit_log("the model of unit row %s did not load in %u ms; its load is dropped",
                     r->head.name, wait_limit_ms);
            cancel(row);
            r->model_state = UnitRow::model_idle;
            r->model_pending = 0;
            dropped = true;
            break;
        }
        res_wait::nap(res_wait::nap_ms);
        step(row);
    }
    // A dropped load took its reference back: this user loads it anew.
    if (++r->model_users == 1 || dropped) {
        set_parameters(*r);
        model_res.acquire(r->model_slot);
        const char* emitter = unit_res.emitter_name_of(row);
        // A particle number already found is kept, so a model loaded again does not repeat the
        // search.
        if (emitter[0] && r->particles == 0)
            r->particles = pemi_res.find((std::string(emitter) + ".TXT").c_str(), true);
    }
    return r->model_users;
}

int32_t UnitModel::load_async(int32_t row)
{
    UnitRow* r = row_of(row);
    if (!r)
        return 0;
    // Later users join the load already asked for and only raise the count.
    if (++r->model_users == 1) {
        r->model_state = UnitRow::model_requested;
        r->model_pending = 1;
    }
    return r->model_users;
}

void UnitModel::step(int32_t row)
{
    UnitRow* r = row_of(row);
    if (!r)
        return;
    r->model_pending = 0;
    if (r->model_state == UnitRow::model_requested) {
        set_parameters(*r);
        model_res.add_ref(r->model_slot);
        r->model_state = UnitRow::model_loading;
    } else if (r->model_state == UnitRow::model_loading) {
        model_res.load_step(r->model_slot);
        if (model_res.is_idle(r->model_slot))
            r->model_state = UnitRow::model_idle;
    }
}

bool UnitModel::is_idle(int32_t row)
{
    const UnitRow* r = row_of(row);
    return !r || (r->model_state == UnitRow::model_idle && r->model_pending == 0);
}

void UnitModel::cancel(int32_t row)
{
    UnitRow* r = row_of(row);
    if (!r)
        return;
    // The pending mark is left to the callers: load and release clear it themselves, and without
    // that is_idle would stay false.
    if (r->model_state == UnitRow::model_loading)
        model_res.release(r->model_slot);
    r->model_state = UnitRow::model_idle;
}

int32_t UnitModel::release(int32_t row)
{
    UnitRow* r = row_of(row);
    if (!r || r->model_users <= 0)
        return 0;
    // With three users, two releases leave 1 and touch nothing; the third gives the slot back or
    // cancels.
    if (--r->model_users == 0) {
        if (is_idle(row))
            model_res.release(r->model_slot);
        else
            cancel(row);
        r->model_pending = 0;
    }
    return r->model_users;
}
