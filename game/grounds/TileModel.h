// What the grounds' tile objects share: a pathway or pool tile is its main
// model item, up to four corner pieces and four fences, all ordinary items
// made by code from the item table, and the look the shape rebuild gives it
// (kind, shape, variant, direction and the rebuild's marks).
//
// Self is the packed 74-byte record (PathTileModel, PoolTileModel). Besides
// the fields item, tile_number, direction, kind, shape, variant, option,
// corner_flags, corner_items and fence_items, which both records name
// alike, it gives: mark_bits() / put_mark_bits(), corner_code(i) /
// put_corner_code(i, v), fence_flag(i) / put_fence_flag(i, v),
// put_built(), owner_world() (the world of its owner's floor), and the
// static item_type (model number) and bitmap (model number) of its codes.
#pragma once

#include <cstdint>
#include <cstdio>

class Item;
class World;

// A tile model's code: the prefix and the number in four digits
// ("path0012"). The rebuild asks for codes of every tile it refreshes, so
// the usual numbers skip the formatter.
inline void tile_model_code(char (&code)[16], const char* prefix, int32_t n)
{
    if (n < 0 || n > 9999) {
        std::snprintf(code, sizeof code, "%s%04d", prefix, n);
        return;
    }
    int32_t i = 0;
    for (; prefix[i] && i < 11; ++i)
        code[i] = prefix[i];
    for (int32_t div = 1000; div >= 1; div /= 10)
        code[i++] = char('0' + (n / div) % 10);
    code[i] = 0;
}

template <class Self> class TileModel
{
public:
    // Marks of the shape rebuild: low four bits a model refresh, high four
    // bits queued.
    static constexpr uint8_t refresh_mark = 0x0F;
    static constexpr uint8_t queued_mark = 0xF0;

    void destroy();
    void activate();
    void activate_async();
    // One slice of model loading: at most 5 ms.
    void load_sliced();
    // The same within a raster's slice begun at the tick count given: its
    // clock is read between the tile's items, not after the whole tile.
    void load_sliced_since(uint32_t started);
    void deactivate();

    // The new item before the old one goes, so a tile never lacks one; a
    // code the item table lacks keeps the old model.
    void set_model(int32_t n);
    void set_shown(bool on);
    void set_position(float x, float y, float z);
    // Degrees; with turn the main item turns too, plus its floor's direction.
    void set_direction(int32_t degrees, bool turn);
    void set_kind(uint8_t k);
    void set_shape(uint8_t s);
    void set_variant(uint8_t v);
    // The item classes keep no option value yet: only the tile stores it.
    void set_option(uint8_t v) { self().option = v; }
    void set_corner_flag(int32_t i, uint8_t v);
    void set_corner(int32_t i, int32_t code);
    void set_fence(int32_t i, bool on);

    bool has_corner_flags() const;
    bool has_fences() const;
    bool has_refresh_mark() const { return (self().mark_bits() & refresh_mark) != 0; }
    bool has_queued_mark() const { return (self().mark_bits() & queued_mark) != 0; }
    void mark_refresh() { self().put_mark_bits(uint8_t((self().mark_bits() & queued_mark) | 1)); }
    void clear_refresh_mark() { self().put_mark_bits(uint8_t(self().mark_bits() & queued_mark)); }
    void mark_queued() { self().put_mark_bits(uint8_t(self().mark_bits() | 0x10)); }
    void clear_queued_mark() { self().put_mark_bits(uint8_t(self().mark_bits() & refresh_mark)); }

    // Bitmap records of the main model and corner i; 0 for none.
    int32_t bitmap_of_tile() const { return Self::bitmap(self().tile_number); }
    int32_t bitmap_of_corner(int32_t i) const;

    // The "Cost" of every item of the tile.
    int64_t item_costs() const;

    // Part value 1 of every actor: the models' light.
    void lights_on() { set_lights(1); }
    void lights_off() { set_lights(0); }

protected:
    Item* main_item() const;
    // Every item of the tile that exists: main, corners, fences.
    template <class F> void each_item(F f) const;
    // A new item of the type in the main item's world, floor, room and
    // position, turned to the angle plus its floor's direction; its number.
    int32_t make_part(int32_t type, float angle) const;
    // The new owner's floor and room on every item.
    void bind_items(int32_t floor, int32_t room);

private:
    Self& self() { return static_cast<Self&>(*this); }
    const Self& self() const { return static_cast<const Self&>(*this); }
    void set_lights(int32_t on);
};
