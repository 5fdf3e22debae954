// The kinds' saved blocks and the restaurant's saved record with its menus.
#include "rooms/RoomKinds.h"
#include "rooms/RoomWork.h"

#include "ilib/Dynarr.h"
#include "ilib/File.h"

#include <algorithm>

// The room's own record goes first, then N raw bytes; with N 0 the array still holds one byte, but
// none is written.
template <int32_t N> int RoomKindBlock<N>::save(File& file)
{
    if (!Room::save(file))
        return 0;
    return file.write(block.data(), N) ? 1 : 0;
}

template <int32_t N> int RoomKindBlock<N>::load(File& file)
{
    if (!Room::load(file))
        return 0;
    // Read into a spare copy, so a failed read leaves the block's old bytes in place.
    decltype(block) bytes{};
    if (!room_work::read_block(file, bytes.data(), N))
        return 0;
    block = bytes;
    return 1;
}

// The member bodies are visible in this file alone, so a kind derived from another size needs its
// own line here to link.
template class RoomKindBlock<0>;

RoomKind2::RoomKind2() = default;

RoomKind2::~RoomKind2()
{
    dismiss_all_staff();
}

int RoomKind2::save(File& file)
{
    if (!Room::save(file))
        return 0;
    RoomKind2Record r{};
    r.staff_count_b = staff_count_b;
    std::copy(std::begin(staff_b), std::end(staff_b), r.staff_b);
    r.staff_count_a = staff_count_a;
    std::copy(std::begin(staff_a), std::end(staff_a), r.staff_a);
    r.service_level = service_level;
    r.cuisine = cuisine;
    std::copy(std::begin(menu_style), std::end(menu_style), r.menu_style);
    std::copy(std::begin(title_font), std::end(title_font), r.title_font);
    std::copy(std::begin(content_font), std::end(content_font), r.content_font);
    std::copy(std::begin(menu_rows), std::end(menu_rows), r.menu_rows);
    // A slot only tells whether a list follows, 1 or 0; the pointer itself never reaches the file.
    for (int32_t i = 0; i < menu_lists; ++i)
        r.menu_slots[i] = menu[static_cast<size_t>(i)] ? 1 : 0;
    if (!file.write(&r, sizeof r))
        return 0;
    // The lists follow in index order and carry no index, so load has to walk the slots in the
    // same order.
    for (const auto& list : menu)
        if (list && !list->save(file))
            return 0;
    return 1;
}

int RoomKind2::load(File& file)
{
    if (!Room::load(file))
        return 0;
    RoomKind2Record r{};
    if (!room_work::read_block(file, &r, sizeof r))
        return 0;
    // Checked before any field of this class is set: a staff_count_b of 7 would exceed the six
    // places of staff_b.
    if (r.staff_count_b < 0 || r.staff_count_b > max_staff_b || r.staff_count_a < 0 ||
        r.staff_count_a > max_staff_a || r.service_level < 1 || r.service_level > 10 ||
        r.cuisine < 1 || r.cuisine > cuisines)
        return 0;
    // The lists gather here until all have loaded; on an early return they free themselves and the
    // current menu stays.
    std::array<std::unique_ptr<Dynarr>, menu_lists> read;
    for (int32_t i = 0; i < menu_lists; ++i) {
        if (!r.menu_slots[i])
            continue;
        auto& list = read[static_cast<size_t>(i)];
        list = std::make_unique<Dynarr>(4, 30);
        if (!room_work::load_list(file, *list))
            return 0;
    }
    staff_count_b = r.staff_count_b;
    std::copy(std::begin(r.staff_b), std::end(r.staff_b), staff_b);
    staff_count_a = r.staff_count_a;
    std::copy(std::begin(r.staff_a), std::end(r.staff_a), staff_a);
    service_level = r.service_level;
    cuisine = r.cuisine;
    std::copy(std::begin(r.menu_style), std::end(r.menu_style), menu_style);
    std::copy(std::begin(r.title_font), std::end(r.title_font), title_font);
    std::copy(std::begin(r.content_font), std::end(r.content_font), content_font);
    // Taking over the whole array frees the lists held before, and slots saved as 0 end up null.
    menu = std::move(read);
    // The rows follow from the lists; the file's own words are not trusted.
    for (int32_t c = 1; c <= cuisines; ++c)
        update_menu_rows(c);
    return 1;
}
