// The kinds' saved blocks.
#include "rooms/RoomKinds.h"
#include "rooms/RoomWork.h"

#include "ilib/Dynarr.h"
#include "ilib/File.h"

#include <cstring>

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
    decltype(block) bytes{};
    if (!room_work::read_block(file, bytes.data(), N))
        return 0;
    block = bytes;
    return 1;
}

template class RoomKindBlock<0>;
template class RoomKindBlock<32>;
template class RoomKindBlock<348>;

RoomKind2::RoomKind2() = default;
RoomKind2::~RoomKind2() = default;

namespace {

uint32_t slot_word(const RoomKind2& r, int32_t i)
{
    uint32_t w = 0;
    std::memcpy(&w, r.block.data() + RoomKind2::menu_slots_at + 4 * i, 4);
    return w;
}

} // namespace

int RoomKind2::save(File& file)
{
    // The slots say which lists follow.
    for (int32_t i = 0; i < menu_rows * menu_columns; ++i) {
        const uint32_t w = menus[static_cast<size_t>(i)] ? 1 : 0;
        std::memcpy(block.data() + menu_slots_at + 4 * i, &w, 4);
    }
    if (!RoomKindBlock::save(file))
        return 0;
    for (const auto& list : menus)
        if (list && !list->save(file))
            return 0;
    return 1;
}

int RoomKind2::load(File& file)
{
    if (!RoomKindBlock::load(file))
        return 0;
    std::array<std::unique_ptr<Dynarr>, menu_rows * menu_columns> read;
    for (int32_t i = 0; i < menu_rows * menu_columns; ++i) {
        if (!slot_word(*this, i))
            continue;
        auto& list = read[static_cast<size_t>(i)];
        list = std::make_unique<Dynarr>(4, 30);
        if (!room_work::load_list(file, *list))
            return 0;
    }
    menus = std::move(read);
    return 1;
}
