// The item cursor: a ghost item of the chosen definition that follows the
// mouse (along the walls for wall items), turns by drag or the A and D
// keys, snaps to the floor grid by its type's placement letter, shows its
// footprint blue or red, and on a quick click is placed through the floor.
// Moving a placed item carries the items standing on it as group copies.
#pragma once

#include "build/CObject.h"
#include "items/Item.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class Actor;
class Floor;

class CObjectItem : public CObject
{
public:
    static constexpr int32_t group_grow = 8;
    // Links between items: never placed, checked or marked as the others.
    static constexpr int32_t link_class = 33;
    // Items that carry a list of linked items along.
    static constexpr int32_t carrier_class = 97;

    int32_t moved = 0; // the placed item being moved; 0 for a new one
    std::vector<std::unique_ptr<Item>> group;
    std::vector<int32_t> group_sources; // the item each copy stands for
    int32_t group_capacity = 0;

    CObjectItem() = default;
    ~CObjectItem() override;

    void deinit() override;
    void set_floor(int32_t f) override;
    void set_area(int32_t a) override;
    int32_t follow_mouse() override;
    int32_t turn() override;
    int32_t handle_click() override;
    void set_by_code(World* world, const char* code) override;
    int32_t can_place() override;
    int32_t place(int32_t value) override;
    void move_to(float x, float y, float z, uint8_t keep_height) override;
    void validate() override;
    void reserved38(int32_t) override {}
    void reserved39() override {}
    void reserved40() override {}
    virtual void set_type(int32_t def, World* world);
    virtual void set_tag(int32_t tag);

    int32_t group_count() const { return static_cast<int32_t>(group.size()); }
    Item* ghost_item() const;
    // The ghost, a ghost set's items and the copies leave the scene sector,
    // which is about to go: none of them is in a list its owner walks.
    void leave_sector(const SceneSector* s);
    // A new group copy; its source entry is the caller's.
    Item* new_item();
    // A copy showing other relative to reference, hung on the ghost.
    void add_relative_item(Item& reference, Item& other);
    // The same for any reference, standing for source and hung on anchor.
    Item* add_copy(Item& reference, Item& other, int32_t source, const Item* anchor);
    // Every copy let go of what it hangs on and deleted.
    void drop_copies();
    // The nearest wall, floor or area surface under the mouse inside the
    // box; its actor, the point in out.
    Actor* pick_structure_point(D3DVECTOR& out) const;
    // A heading of the camera (radians) to the right angle a new item
    // starts at, in radians.
    static float facing_for_camera(float heading);
    // On '[' or ']', the item before or after the ghost's among those of its
    // type that the floor's hotel and room kind room_kind take; 0 without
    // the key, a floor or another item.
    int32_t next_def_on_key(int32_t room_kind) const;
    // The "firmtype" record of the cursor floor's firm; 0 for none.
    int32_t floor_firm_type() const;

protected:
    // On '[' or ']', the variant next (firm type, step) gives after from;
    // 0 without the key, a floor or another variant.
    int32_t variant_on_key(int32_t from,
                           const std::function<int32_t(int32_t, int32_t)>& next) const;
    // The item copy i hangs on and moves with.
    virtual const Item* copy_anchor(size_t) const { return ghost_item(); }
    // Each copy put at its world position and direction for f, then back.
    // f answers whether to go on.
    void with_copies_in_world(const std::function<bool(Item&)>& f);
    // The copies checked where they stand, on the open floor or in layout l
    // (area a); links skipped when asked. False at the first refused.
    bool copies_fit(Floor& fl, bool in_layout, int32_t l, int32_t a, bool skip_links);
    // Steps of the per-frame snapping.
    void recompute(Item& g, Floor& fl, float z);
    bool back_to_wall_ok(const Item& g, const Floor& fl) const;
    bool interactions_fit(const Item& g, const Floor& fl) const;
    using Fits = bool (CObjectItem::*)(const Item&, const Floor&) const;
    // The four right angles tried when the placement does not fit as it is.
    void search_directions(Item& g, Floor& fl, float z0, Fits fits);
    void face_wall(Item& g, Floor& fl, char letter);
    void snap_to_pool(Item& g, Floor& fl);
    void add_interaction_quads(const Item& it, const Floor& fl);
    void add_copy_interaction_quads(const Floor& fl);
    void preview(Item& g, Floor& fl, float cx, float cy, bool open_kind, const float* frect);
};
