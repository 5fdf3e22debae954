// A firm's kinds and rows, its name and placement, the accessors of its
// lists, its passes and its package list.
#include "firms/Firm.h"

#include "firms/AdCampaign.h"
#include "firms/Customer.h"
#include "firms/FirmKinds.h"
#include "firms/FirmList.h"
#include "firms/FirmTables.h"
#include "firms/Group.h"
#include "firms/Package.h"
#include "firms/Service.h"
#include "firms/Staff.h"
#include "firms/TimedRecord.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "floors/Lift.h"
#include "flow/MessageInbox.h"
#include "grounds/Town.h"
#include "rooms/Layout.h"
#include "tables/FirmDefTables.h"
#include "units/Unit.h"
#include "units/UnitArray.h"
#include "world/World.h"

#include "ilib/Angle8.h"
#include "ilib/Dynarr.h"
#include "ilib/Misc.h"
#include "ilib/PtrArray.h"

#include <cstring>

namespace {

int32_t entry(const std::unique_ptr<Dynarr>& list, int32_t n)
{
    // Indices are 1-based as in the lists themselves. A list not yet made, or an index outside
    // 1..count, reads as 0, which the object getters below then pass on as the number to look up.
    if (!list || n < 1 || n > list->count())
        return 0;
    int32_t v = 0;
    std::memcpy(&v, list->element(n), sizeof v);
    return v;
}

int32_t append(std::unique_ptr<Dynarr>& list, int32_t v)
{
    // The list is made on the first append, with elements of 4 bytes, so an absent list and an
    // empty one must mean the same to every reader.
    if (!list)
        list = std::make_unique<Dynarr>(4, Firm::list_grow_step);
    return list->add(&v);
}

void drop_all(const std::unique_ptr<Dynarr>& list, int32_t v)
{
    // Walking down keeps the unvisited entries in place when one is removed. With 5, 7, 7 and v =
    // 7, entries 3 and 2 go and entry 1 is still 5.
    for (int32_t n = list ? list->count() : 0; n >= 1; --n)
        if (entry(list, n) == v)
            list->remove(n);
}

int32_t count_of(const std::unique_ptr<Dynarr>& list)
{
    return list ? list->count() : 0;
}

} // namespace

Firm::Firm() = default;

Firm::~Firm()
{
    // The derived part is already destroyed here, so this names the base version outright. The
    // passes are raw pointers and are freed separately; an empty slot is null and deleting it does
    // nothing.
    Firm::deinit();
    for (TimedRecord*& p : passes) {
        delete p;
        p = nullptr;
    }
}

// ---- kinds and rows

Firm* Firm::create(int32_t row)
{
    const FirmDefRow* r = firm_res.row(row);
    // An absent row counts as type 0 and falls to the default, so the caller must be ready for
    // null. The firm is only constructed: init is still to be run, and the caller owns the object.
    switch (r ? r->firm_type : 0) {
    case 1:
        return new SpaFirm();
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
        return new DuzavFirm();
    case 7:
        return new FirmKind7();
    case 8:
        return new Firm();
    default:
        return nullptr;
    }
}

const FirmDefRow* Firm::row_record() const
{
    return firm_res.row(firm_row);
}

const FirmParts* Firm::row_parts() const
{
    return firm_res.parts(firm_row);
}

const FirmTypeRow* Firm::type_record() const
{
    const FirmDefRow* r = row_record();
    return r && firm_res.firm_type ? firm_res.firm_type->row(static_cast<int32_t>(r->firm_type))
                                   : nullptr;
}

int32_t Firm::type_id() const
{
    const FirmDefRow* r = row_record();
    return r ? static_cast<int32_t>(r->firm_type) : 0;
}

int32_t Firm::main_room_type() const
{
    const FirmTypeRow* t = type_record();
    return t ? t->room : 0;
}

// ---- identity and placement

void Firm::set_name(const char* text)
{
    // The array is cleared first, so text must not point into this firm's own name. At most 32
    // characters are copied, which leaves the last byte 0: a text of 40 characters keeps its first
    // 32.
    std::memset(name, 0, sizeof name);
    std::strncpy(name, text ? text : "", name_size - 1);
}

void Firm::random_name()
{
    const int32_t type = type_id();
    const char* chosen = nullptr;
    int32_t k = 0;
    // In the name index's order (record order while the table has none).
    const int32_t rows = firm_name_res.count;
    const uint16_t* names =
        firm_name_res.index_count >= 1 ? firm_name_res.indexes[0].numbers : nullptr;
    for (int32_t i = 0; i < rows; ++i) {
        // Row numbers start at 1, hence i + 1 when there is no index to read them from.
        const int32_t n = names ? names[i] : i + 1;
        const FirmNameRow* r = firm_name_res.row(n);
        // Type 0 never matches, so a firm without a row finds no candidate.
        if (!r || r->firm_type == 0 || r->firm_type != type)
            continue;
        bool taken = false;
        for (int32_t f = 1; f <= firm_list.count() && !taken; ++f) {
            const Firm* other = firm_list.get(f);
            // The firm itself is left out of the test, so its present name may be drawn again. The
            // compare covers 32 characters, the most a name can hold.
            taken = other && other != this &&
                    Misc::compare_nocase_n(other->name, r->head.name, 32) == 0;
        }
        if (taken)
            continue;
        // One pass picks among the free names without storing them: the k-th replaces the earlier
        // choice when the draw is 0. For even draws from 0..k-1 and three names, the first
        // survives with 1/2 * 2/3 = 1/3, the same chance as the others.
        ++k;
        if (misc.random(k) == 0)
            chosen = r->head.name;
    }
    // With no free name of the type the firm keeps the name it had.
    if (chosen)
        set_name(chosen);
}

void Firm::set_position(float x, float y, float z)
{
    position = {x, y, z};
    for (int32_t n = floor_count(); n >= 1; --n) {
        if (Floor* f = get_floor(n)) {
            f->set_level(n);
            // The firm's height is added to the floor's own z, so the storeys keep their distances
            // from each other.
            f->set_position(x, y, z + f->position.z);
        }
    }
    for (int32_t n = outdoor_floor_count(); n >= 1; --n) {
        // The offsets exist only in OutdoorFloor, so the cast is needed to read them; it also
        // skips a null entry. These floors lie at level 0 and exactly at the firm's height.
        if (auto* f = dynamic_cast<OutdoorFloor*>(get_outdoor_floor(n))) {
            f->set_level(0);
            f->set_position(x + f->offset_x, y + f->offset_y, z);
        }
    }
}

void Firm::set_direction(float radians)
{
    direction = radians;
    for (int32_t n = floor_count(); n >= 1; --n)
        if (Floor* f = get_floor(n))
            f->direction = radians;
    for (int32_t n = outdoor_floor_count(); n >= 1; --n)
        if (Floor* f = get_outdoor_floor(n))
            f->direction = radians;
}

void Firm::set_world(World* w)
{
    world = w;
    // Every floor joins the world sector under the firm's position.
    WorldSector* sector = nullptr;
    SceneSector* scene = nullptr;
    // The sector is looked up from the position, so set_position has to come before this call.
    // With a null world the sector stays null and the floors are handed null.
    if (w)
        w->find_sector_at(sector, scene, position);
    for (int32_t n = floor_count(); n >= 1; --n)
        if (Floor* f = get_floor(n))
            f->set_world_sector(sector);
    for (int32_t n = outdoor_floor_count(); n >= 1; --n)
        if (Floor* f = get_outdoor_floor(n))
            f->set_world_sector(sector);
}

D3DVECTOR Firm::offset_to_world(float dx, float dy, float dz) const
{
    Angle8 a;
    a.from_radians(direction);
    const float c = a.cos();
    const float s = a.sin();
    // A plain rotation about the vertical axis, then a shift by the position. With c = 0 and s = 1
    // the offset (2, 0) lands at x + 0, y + 2; dz is not turned.
    return {position.x + dx * c - dy * s, position.y + dx * s + dy * c, position.z + dz};
}

void Firm::clear_floors_for_load()
{
    for (int32_t n = floor_count(); n >= 1; --n)
        if (Floor* f = get_floor(n))
            f->clear_for_load();
    for (int32_t n = outdoor_floor_count(); n >= 1; --n)
        if (Floor* f = get_outdoor_floor(n))
            f->clear_for_load();
}

// ---- lists

int32_t Firm::floor_count() const
{
    return count_of(floors);
}

int32_t Firm::floor_number(int32_t n) const
{
    return entry(floors, n);
}

Floor* Firm::get_floor(int32_t n) const
{
    return floor_list.get(entry(floors, n));
}

int32_t Firm::add_floor(int32_t floor)
{
    return append(floors, floor);
}

void Firm::remove_floor(int32_t floor)
{
    drop_all(floors, floor);
}

int32_t Firm::outdoor_floor_count() const
{
    return count_of(outdoor_floors);
}

int32_t Firm::outdoor_floor_number(int32_t n) const
{
    return entry(outdoor_floors, n);
}

Floor* Firm::get_outdoor_floor(int32_t n) const
{
    return floor_list.get(entry(outdoor_floors, n));
}

int32_t Firm::add_outdoor_floor(int32_t floor)
{
    return append(outdoor_floors, floor);
}

void Firm::remove_outdoor_floor(int32_t floor)
{
    drop_all(outdoor_floors, floor);
}

int32_t Firm::layout_count() const
{
    return count_of(layouts);
}

int32_t Firm::layout_number(int32_t n) const
{
    return entry(layouts, n);
}

Layout* Firm::get_layout(int32_t n) const
{
    return layout_list.get(entry(layouts, n));
}

int32_t Firm::add_layout(int32_t layout)
{
    const int32_t n = append(layouts, layout);
    // This comes after the list has changed, so that the room index is renewed from the new set of
    // layouts.
    rooms_changed();
    return n;
}

void Firm::drop_layout(int32_t layout)
{
    drop_all(layouts, layout);
    rooms_changed();
}

int32_t Firm::unit_count() const
{
    return count_of(units);
}

int32_t Firm::unit_number(int32_t n) const
{
    return entry(units, n);
}

Unit* Firm::get_unit(int32_t n) const
{
    return unit_array.get(entry(units, n));
}

int32_t Firm::add_unit(int32_t unit)
{
    return append(units, unit);
}

void Firm::remove_unit(int32_t unit)
{
    drop_all(units, unit);
}

int32_t Firm::lift_count() const
{
    return count_of(lifts);
}

Lift* Firm::get_lift(int32_t n) const
{
    return lift_list.get(entry(lifts, n));
}

int32_t Firm::add_lift(int32_t lift)
{
    return append(lifts, lift);
}

void Firm::remove_lift(int32_t lift)
{
    drop_all(lifts, lift);
}

int32_t Firm::staff_record_count() const
{
    return count_of(staff_records);
}

Staff* Firm::get_staff_record(int32_t n) const
{
    return staff_list.get(entry(staff_records, n));
}

int32_t Firm::add_staff_record(int32_t staff)
{
    return append(staff_records, staff);
}

void Firm::remove_staff_record(int32_t staff)
{
    drop_all(staff_records, staff);
}

int32_t Firm::service_count() const
{
    return count_of(services);
}

Service* Firm::get_service(int32_t n) const
{
    if (!services || n < 1 || n > services->count())
        return nullptr;
    // Services are held by value, so this points at the element within the list. Do not keep it
    // across a change of the list.
    return static_cast<Service*>(services->element(n));
}

int32_t Firm::add_service(int32_t service_row)
{
    Service s{};
    // The service is given the firm's number, which must be set before services are added.
    s.init(number, service_row);
    if (!services)
        services = std::make_unique<Dynarr>(sizeof(Service), list_grow_step);
    return services->add(&s);
}

int32_t Firm::waiting_count() const
{
    return count_of(waiting);
}

int32_t Firm::waiting_number(int32_t n) const
{
    return entry(waiting, n);
}

Customer* Firm::get_waiting_customer(int32_t n) const
{
    // A customer's number is looked up together with the firm's town, so town must be valid before
    // the queue is read.
    return town_customer(town, entry(waiting, n));
}

void Firm::enqueue_customer(int32_t customer)
{
    // Duplicates are not checked: a customer queued twice stands in the list twice.
    append(waiting, customer);
}

// ---- passes

int32_t Firm::add_pass(uint8_t kind)
{
    // The count is also the index of the next free slot, so a full array or a negative count is
    // refused with 0.
    if (pass_count >= max_passes || pass_count < 0)
        return 0;
    auto* p = new TimedRecord();
    p->start(kind);
    p->owner = number;
    // These defaults are set after start, so they hold over anything it put in the same fields.
    p->price = 100;
    p->uses = 10;
    p->days = 30;
    // The slot is the old count and the result the new one: the first pass goes to slot 0 and is
    // pass 1.
    passes[pass_count++] = p;
    return pass_count;
}

TimedRecord* Firm::get_pass(int32_t n) const
{
    return n >= 1 && n <= pass_count && n <= max_passes ? passes[n - 1] : nullptr;
}

void Firm::remove_pass(int32_t n)
{
    if (n < 1 || n > pass_count)
        return;
    delete passes[n - 1];
    // Later passes move down and their numbers drop by one, so a number kept from before may now
    // mean another pass. Removing 2 of 3 moves slot 2 to slot 1.
    for (int32_t i = n; i < pass_count; ++i)
        passes[i - 1] = passes[i];
    // The last slot still holds a copy of a moved pointer. Without clearing it the destructor,
    // which deletes every slot, would free that pass twice.
    passes[pass_count - 1] = nullptr;
    --pass_count;
}

void Firm::sell_pass(const TimedRecord& pass)
{
    const auto price = static_cast<float>(pass.price);
    // The price is booked twice, to the group's money and to the firm's income. Without a group
    // only the firm's entry is made.
    if (Group* g = group_list.get(group))
        g->add_money(0, price);
    add_income(0, price);
}

// ---- the package list

int32_t Firm::new_package()
{
    if (!packages)
        return 0;
    const int32_t n = packages->add_new();
    if (auto* p = packages->get_as<Package>(n))
        p->init(number);
    return n;
}

int32_t Firm::add_package(const Package& p)
{
    if (!packages)
        return 0;
    auto* copy = new Package(p);
    const int32_t n = packages->add(&copy);
    // The list stores the pointer, so the copy can still be given its number once add has told it.
    copy->number = static_cast<int16_t>(n);
    return n;
}

int32_t Firm::remove_package(int32_t n)
{
    // Campaigns refer to a package by its number, so they are ended before that number loses its
    // package.
    end_package_campaigns(n);
    if (packages)
        packages->remove(n);
    return 1;
}

Package* Firm::get_package(int32_t n) const
{
    // The number is cut to 16 bits, the width of Package's own number field, before the range
    // test.
    const auto k = static_cast<int16_t>(n);
    return packages && k > 0 ? packages->get_as<Package>(k) : nullptr;
}

int32_t Firm::package_count() const
{
    int32_t c = 0;
    for (int32_t n = 1; packages && n <= packages->count(); ++n)
        if (packages->get(n))
            ++c;
    return c;
}

int32_t Firm::package_position(int32_t n) const
{
    // This also proves that the list exists, so the loop need not test it. With slots 1 and 3
    // filled, package 3 has position 2.
    if (!get_package(n))
        return 0;
    int32_t k = 0;
    for (int32_t i = 1; i <= n; ++i)
        if (packages->get(i))
            ++k;
    return k;
}

int32_t Firm::package_at_position(int32_t k) const
{
    // A position below 1 asks for the first package; one past the last gives 0.
    const auto want = static_cast<int16_t>(k) <= 1 ? 1 : static_cast<int16_t>(k);
    int32_t seen = 0;
    for (int32_t n = 1; packages && n <= packages->count(); ++n)
        if (packages->get(n) && ++seen == want)
            return n;
    return 0;
}
