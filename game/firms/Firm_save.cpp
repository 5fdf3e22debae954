// A firm's saved form: the record (with the kind's own bytes) as one block,
// then its staff roster, its passes, its inbox, its campaign list, its
// package list and its eight lists, each when its slot is set. The world
// and the exterior sector are the scene's: a loaded firm takes its town's
// world again, and makes its exterior sector when it is shown.
#include "firms/Firm.h"

#include "firms/AdCampaign.h"
#include "firms/Package.h"
#include "firms/SavedImage.h"
#include "firms/Service.h"
#include "firms/Staff.h"
#include "firms/TimedRecord.h"
#include "flow/MessageInbox.h"
#include "grounds/Town.h"

#include "ilib/Dynarr.h"
#include "ilib/File.h"
#include "ilib/PtrArray.h"
#include "savegame/SaveLists.h"
#include "world/World.h"

#include <cstring>
#include <vector>

namespace {

constexpr const char* image_name = "firm";

uint32_t slot(const void* p)
{
    return p ? 1u : 0u;
}

std::unique_ptr<Dynarr>* lists_of(Firm& f, int32_t i)
{
    std::unique_ptr<Dynarr>* lists[] = {&f.waiting, &f.services, &f.floors, &f.outdoor_floors,
                                        &f.layouts, &f.units,    &f.lifts,  &f.staff_records};
    return lists[i];
}

// The slots of the eight lists, in the lists' order.
uint32_t FirmFields::*const list_slots[] = {
    &FirmFields::waiting_slot,        &FirmFields::services_slot,     &FirmFields::floors_slot,
    &FirmFields::outdoor_floors_slot, &FirmFields::layouts_slot,      &FirmFields::units_slot,
    &FirmFields::lifts_slot,          &FirmFields::staff_records_slot};

// The package list: a plain slot count, per slot a plain int 1 and the
// package or a plain int 0, then the free list.
int save_packages(File& file, const PtrArray& list)
{
    return save_lists::save_slots(
               file, list.count(), false, [&](int32_t n) { return list.get_as<Package>(n); },
               [](const Package&) { return 1; },
               [&](const Package& p) { return p.save(file) != 0; }) &&
           list.save_free_list(file);
}

bool load_packages(File& file, PtrArray& list)
{
    return save_lists::load_slots(
               file, false, [&] { list.add_blank(1); },
               [&](int32_t marker) {
                   Package* p = marker == 1 ? list.get_as<Package>(list.add_new()) : nullptr;
                   if (!p)
                       return false;
                   const int16_t n = p->number;
                   if (!p->load(file))
                       return false;
                   // Its number is its slot's.
                   p->number = n;
                   return true;
               }) &&
           save_lists::load_free_list(file, list,
                                      [&](int32_t n) { return list.get(n) != nullptr; });
}

} // namespace

int Firm::save(File& file) const
{
    FirmFields fields = *this;
    fields.staff_roster_slot = slot(staff_roster.get());
    for (int32_t i = 0; i < max_passes; ++i)
        fields.pass_slots[i] = slot(passes[i]);
    fields.inbox_slot = slot(inbox.get());
    fields.world_slot = slot(world);
    fields.exterior_sector_slot = slot(exterior_sector);
    fields.packages_slot = slot(packages.get());
    fields.campaigns_slot = slot(campaigns.get());
    Firm& self = const_cast<Firm&>(*this);
    for (int32_t i = 0; i < 8; ++i)
        fields.*list_slots[i] = slot(lists_of(self, i)->get());
    FirmImage image{};
    fields_to_image(fields, image);
    std::vector<uint8_t> block(sizeof image + static_cast<size_t>(extra_size()));
    std::memcpy(block.data(), &image, sizeof image);
    write_extra(block.data() + sizeof image);
    if (!file.write(block.data(), static_cast<int32_t>(block.size())))
        return 0;
    if (staff_roster && !staff_roster->save(file))
        return 0;
    for (int32_t i = 0; i < pass_count && i < max_passes; ++i)
        if (passes[i] && !passes[i]->save(file))
            return 0;
    if (inbox && !inbox->save(file))
        return 0;
    if (campaigns && !campaigns->save(file))
        return 0;
    if (packages && !save_packages(file, *packages))
        return 0;
    for (int32_t i = 0; i < 8; ++i)
        if (const auto& list = *lists_of(self, i); list && !saved_image::save_list(file, *list))
            return 0;
    return 1;
}

int Firm::load(File& file)
{
    std::vector<uint8_t> block(sizeof(FirmImage) + static_cast<size_t>(extra_size()));
    if (!saved_image::read(file, block.data(), static_cast<int32_t>(block.size()), image_name))
        return 0;
    FirmImage packed{};
    std::memcpy(&packed, block.data(), sizeof packed);
    FirmFields image;
    fields_from_image(packed, image);
    const char* w = image_name;
    if (!saved_image::check(image.pass_count, 0, max_passes, w, "pass count") ||
        !saved_image::check(image.ring_index, 0, ring_days - 1, w, "ring index") ||
        !saved_image::check(image.state, state_new, state_closed, w, "state"))
        return 0;
    // A firm that was never initialised has no uniform yet.
    if (image.initialised &&
        (!saved_image::check(image.uniform_style, 1, 3, w, "uniform style") ||
         !saved_image::check(image.uniform_variant, 1, 4, w, "uniform variant")))
        return 0;
    // A pass removed from among the others leaves an empty slot; none lies
    // past the count.
    for (int32_t i = image.pass_count; i < max_passes; ++i)
        if (image.pass_slots[i] != 0) {
            saved_image::refuse(w, "pass slots");
            return 0;
        }
    // Everything is read into a firm of its own; this one takes it only
    // when all came.
    Firm read;
    if (image.staff_roster_slot) {
        read.staff_roster = std::make_unique<StaffRoster>();
        if (!read.staff_roster->load(file))
            return 0;
    }
    for (int32_t i = 0; i < image.pass_count; ++i) {
        if (!image.pass_slots[i])
            continue;
        read.passes[i] = new TimedRecord();
        if (!read.passes[i]->load(file))
            return 0;
    }
    if (image.inbox_slot) {
        read.inbox = std::make_unique<MessageInbox>();
        if (!read.inbox->load(file))
            return 0;
    }
    if (image.campaigns_slot) {
        read.campaigns = std::make_unique<AdCampaignList>();
        if (!read.campaigns->load(file))
            return 0;
    }
    if (image.packages_slot) {
        read.packages = std::make_unique<PtrArray>(list_grow_step, 0, PtrArray::kind_of<Package>());
        if (!load_packages(file, *read.packages))
            return 0;
    }
    for (int32_t i = 0; i < 8; ++i) {
        if (!(image.*list_slots[i]))
            continue;
        const uint32_t size = i == 1 ? sizeof(Service) : 4u;
        auto list = std::make_unique<Dynarr>(size, list_grow_step);
        if (!saved_image::read_list(file, *list, size, 0, w))
            return 0;
        *lists_of(read, i) = std::move(list);
    }
    read_extra(block.data() + sizeof packed);
    // In a list the record must be the one of its slot.
    const int32_t own = number;
    if (own && !saved_image::check(image.number, own, own, w, "number"))
        return 0;
    static_cast<FirmFields&>(*this) = image;
    number = own ? own : image.number;
    staff_roster = std::move(read.staff_roster);
    for (int32_t i = 0; i < max_passes; ++i) {
        delete passes[i];
        passes[i] = read.passes[i];
        read.passes[i] = nullptr;
    }
    campaigns = std::move(read.campaigns);
    for (int32_t i = 0; i < 8; ++i)
        *lists_of(*this, i) = std::move(*lists_of(read, i));
    inbox = std::move(read.inbox);
    packages = std::move(read.packages);
    room_index.reset();
    // The scene the file cannot hold: the firm and its floors stand in its
    // town's world again (the town and the floors load before the firms);
    // the exterior is made again when the town is entered.
    world = nullptr;
    exterior_sector = nullptr;
    if (const Town* t = town_array.get(town))
        set_world(world_array.get(t->world));
    return 1;
}
