/*
 * Loads outdoor maps, answers which sectors lie in a box or hold a point, and switches sectors on
 * and off as the caller's boxes move. A World is filled by load, gets its scene from create_scene
 * and has its sectors streamed by stream_sectors. The box tree is built by the first query and
 * dropped whenever sectors are added or removed. WorldArray owns the worlds and, through
 * set_current, gives a scene to one at a time, since lights and halos live in global systems.
 */
#include "world/World.h"

#include "services/ScreenServices.h"
#include "world/WorldArchive.h"

#include "en/GameSettings.h"
#include "en/GameSys.h"
#include "en3d/PlaneMaterial.h"
#include "en3d/QuadPlane.h"
#include "en3d/Scene.h"
#include "en3d/SceneSector.h"
#include "en3d/TextureMgr.h"
#include "enfx/HaloSys.h"
#include "enfx/LightSys.h"
#include "enpath/NavMesh.h"
#include "ilib/ErrorHandler.h"
#include "ilib/File.h"
#include "ilib/Filemem.h"
#include "ilib/Filetxt.h"
#include "savegame/SaveLists.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

WorldArray world_array;

namespace {

constexpr uint8_t state_active = 1;
// Quad skies draw unlit, with neither depth test nor depth write.
constexpr int32_t sky_quad_blend_mode = 2;

void copy_name(char (&out)[World::name_size], const char* text)
{
    std::snprintf(out, sizeof out, "%s", text ? text : "");
}

D3DVECTOR centre_of(const Box3& b)
{
    return {(b.min.x + b.max.x) * 0.5f, (b.min.y + b.max.y) * 0.5f, (b.min.z + b.max.z) * 0.5f};
}

// The integer part, toward zero, held inside the int32 range (0 for NaN).
int32_t truncated(float v)
{
    // Only NaN differs from itself. It would fail both range tests below and reach the cast, which
    // is undefined for it.
    if (!(v == v))
        return 0;
    // 2147483520 is the largest float below 2^31, so whatever passes this test fits the cast at
    // the upper end.
    if (v >= 2147483520.0f)
        return INT32_MAX;
    if (v <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

float axis_of(const D3DVECTOR& v, int32_t axis)
{
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

} // namespace

// Life cycle.

World::~World()
{
    clear();
}

// The scene goes first because release_scene deactivates the sectors, which must still exist then.
// Names, number and bounds keep their old values.
void World::clear()
{
    release_scene();
    while (!sectors_.empty())
        remove_sector(sector_count());
    free_sector_tree();
    sectors_.clear();
    sectors_.shrink_to_fit();
    query_.clear();
    query_.shrink_to_fit();
    // release_scene deletes the mesh only when there was a scene, but load_path_data can make one
    // without a scene.
    delete nav_mesh;
    nav_mesh = nullptr;
    loaded = 0;
    water_scanned = 0;
}

// loaded becomes 1 only after the last node is read. An early return leaves the new names and
// number in place, with no sectors.
void World::load(int16_t world_number, const char* world_name, const char* second)
{
    // The names may be our own fields (a reload of the same world).
    char n[name_size];
    char s[name_size];
    copy_name(n, world_name);
    copy_name(s, second);
    clear();
    number = world_number;
    block_size = default_block_size;
    std::memcpy(name, n, sizeof name);
    std::memcpy(second_name, s, sizeof second_name);

    WorldArchive archive;
    Filetxt text;
    if (!archive.open(name, name, true) || !archive.open_text(name, ".wor", text, true))
        return;
    WorHeader header;
    WorReader::read_header(text, header);
    bounds.min = {0.0f, 0.0f, -5000.0f};
    // Width and depth are scaled by 32 * 128 = 4096, so a header width of 2 ends the map at x
    // 8192.
    bounds.max = {header.width * 32.0f * 128.0f, header.depth * 32.0f * 128.0f, 5000.0f};
    NodeRecord node;
    while (WorReader::next_node(text, node))
        add_node(node);
    text.free();
    archive.close();
    loaded = 1;
}

void World::add_node(const NodeRecord& node)
{
    const float c = std::fabs(std::cos(node.heading));
    const float s = std::fabs(std::sin(node.heading));
    const float hx = c * node.width / 2.0f + s * node.depth / 2.0f;
    const float hy = c * node.depth / 2.0f + s * node.width / 2.0f;
    Box3 box;
    box.min = {node.centre.x - hx, node.centre.y - hy, -5000.0f};
    box.max = {node.centre.x + hx, node.centre.y + hy, 10000.0f};
    const int32_t i = add_sectors(1);
    WorldSector* sector = get_sector(i);
    sector->init(node.name, box, truncated(box.min.x), truncated(box.min.y));
}

int32_t World::add_sectors(int32_t n)
{
    free_sector_tree();
    const int32_t first = sector_count() + 1;
    if (n <= 0)
        return first;
    const size_t wanted = sectors_.size() + static_cast<size_t>(n);
    // The 16 spare places save a reallocation at each step when load adds nodes one by one. query_
    // grows too, since a query can return the whole list.
    if (wanted > sectors_.capacity()) {
        sectors_.reserve(wanted + 16);
        query_.reserve(wanted + 16);
    }
    for (int32_t k = 0; k < n; k++) {
        auto* s = new WorldSector();
        s->world = this;
        s->tree_leaf = nullptr;
        sectors_.push_back(s);
    }
    return first;
}

WorldSector* World::get_sector(int32_t i) const
{
    if (i < 1 || i > sector_count())
        return nullptr;
    return sectors_[static_cast<size_t>(i - 1)];
}

void World::remove_sector(int32_t i)
{
    if (i < 1 || i > sector_count())
        return;
    // The tree goes before the delete: free_sector_tree writes to the sectors its leaves hold, so
    // it must not run on one that is already deleted.
    free_sector_tree();
    WorldSector* s = sectors_[static_cast<size_t>(i - 1)];
    // Later sectors move down by one, so an index held across this call names a different sector.
    sectors_.erase(sectors_.begin() + (i - 1));
    delete s;
}

// Scene.

void World::create_scene()
{
    if (has_scene)
        return;
    scene = new Scene();
    try {
        scene->reset();
        const float box[6] = {bounds.min.x, bounds.min.y, bounds.min.z,
                              bounds.max.x, bounds.max.y, bounds.max.z};
        scene->free_all(box);
        if (game_settings.cfg.shadow_mode != 0)
            scene->set_option_bit4(true);
        scene->set_multipass(1);
        load_path_data();
        game_sys.refresh();
        // load_sky takes its name from light_sys, so the light sets are loaded first.
        light_sys.load(name, scene, nullptr);
        load_sky(light_sys.sky_model);
    } catch (...) {
        // Where a fatal report is caught rather than ending the game, the
        // half-made scene goes with everything already put into it.
        has_scene = 1;
        // release_scene does nothing while has_scene is 0, which is why the flag is raised before
        // it.
        release_scene();
        throw;
    }
    has_scene = 1;
}

void World::release_scene()
{
    if (!has_scene)
        return;
    // The lights are freed from the scene and the sectors deactivated while scene and mesh still
    // exist; only then are those two deleted.
    light_sys.free(scene);
    halo_sys.clear();
    for (int32_t i = sector_count(); i >= 1; i--)
        get_sector(i)->deactivate();
    delete nav_mesh;
    nav_mesh = nullptr;
    scene->clear();
    delete scene;
    scene = nullptr;
    has_scene = 0;
}

// A new mesh is made even when the archive or its member is absent, so nav_mesh is not null
// afterwards. The result is 1 in those cases too.
int32_t World::load_path_data()
{
    delete nav_mesh;
    nav_mesh = new NavMesh();
    WorldArchive archive;
    if (!archive.open(name, name, true))
        return 1;
    int32_t size = 0;
    if (const uint8_t* data = archive.read(name, ".pfd", size, true)) {
        Filemem in;
        in.attach_memory(data, size, 0, 0);
        nav_mesh->load(in);
    }
    if (!water_scanned) {
        // The world's own water records are not used: the sectors' scripts
        // carry the water. The scan only passes over them.
        water_scanned = 1;
    }
    return 1;
}

void World::load_sky(const char* sky_name)
{
    if (!scene || !sky_name || !*sky_name || map_text::equals(sky_name, "none"))
        return;
    if (sky_model_flag) {
        // Model skies are read by the model layer, which is not here yet.
        scene->set_sky_plane(nullptr);
        scene->set_sky_plane_2(nullptr);
        return;
    }
    QuadPlane quads;
    const bool single = single_sky_flag != 0;
    quads.setup(single);
    const int32_t faces = single ? 1 : 6;
    const int32_t first = quads.add_materials(faces);
    // The texture names do not depend on sky_name: a single quad uses SKY1, six quads use SKY11 to
    // SKY16.
    for (int32_t k = 0; k < faces; k++) {
        char texture[16];
        if (single)
            std::snprintf(texture, sizeof texture, "SKY1");
        else
            std::snprintf(texture, sizeof texture, "SKY1%d", static_cast<int>(k + 1));
        PlaneMaterial& m = quads.materials[first + k];
        // The material takes its own reference; the load's is given back.
        Texture* tex = texture_mgr.load(texture, single ? 2 : 1, 0, 1);
        m.set_texture(0, tex);
        if (tex)
            texture_mgr.release(tex);
        // Drawn first, unlit and without depth: the world covers it.
        m.blend_mode = sky_quad_blend_mode;
    }
    quads.build(1000.0f, static_cast<uint16_t>(first), 63);
    // The scene deletes its sky planes as planes: it gets a plain copy.
    Plane* plane = Plane::clone(quads, 0);
    plane->invalidate(0xFFFFFFFFu);
    plane->sort_by_material(true);
    scene->set_sky_plane(plane);
    // A second layer is read only from model files.
    scene->set_sky_plane_2(nullptr);
}

// The sector tree.

void World::free_sector_tree()
{
    for (SectorTreeNode& node : tree_)
        if (node.sector)
            node.sector->tree_leaf = nullptr;
    tree_.clear();
}

void World::build_sector_tree()
{
    if (!tree_.empty() || sectors_.empty())
        return;
    // The split reorders this copy and not sectors_, whose order gives the sectors' numbers and
    // the order of their records in a save.
    scratch_ = sectors_;
    // A tree with n leaves and two children at each inner node has 2n - 1 nodes, so 3 sectors take
    // 5. The full size is set now because nodes point at each other, and a later reallocation
    // would leave those pointers dangling.
    tree_.assign(2 * sectors_.size() - 1, SectorTreeNode{});
    next_node_ = 0;
    SectorTreeNode* root = nullptr;
    build_subtree(0, sector_count(), nullptr, root);
    scratch_.clear();
}

// Handles scratch_ from first up to but not including end, and sets the parent's link through out.
// The split is on the axis where the box centres spread most, ties going to x and then y. Centres
// at x 10, 20 and 90 split at 50, with two sectors to the left and one to the right.
void World::build_subtree(int32_t first, int32_t end, SectorTreeNode* parent, SectorTreeNode*& out)
{
    Box3 box = scratch_[static_cast<size_t>(first)]->box;
    D3DVECTOR c0 = centre_of(box);
    Box3 centres{c0, c0};
    for (int32_t i = first + 1; i < end; i++) {
        const Box3& b = scratch_[static_cast<size_t>(i)]->box;
        box_union(box, b);
        const D3DVECTOR c = centre_of(b);
        centres.min = {std::min(centres.min.x, c.x), std::min(centres.min.y, c.y),
                       std::min(centres.min.z, c.z)};
        centres.max = {std::max(centres.max.x, c.x), std::max(centres.max.y, c.y),
                       std::max(centres.max.z, c.z)};
    }
    const float ex = centres.max.x - centres.min.x;
    const float ey = centres.max.y - centres.min.y;
    const float ez = centres.max.z - centres.min.z;
    const int32_t axis = ex >= ey && ex >= ez ? 0 : ey >= ez ? 1 : 2;

    // Nodes are taken parent before children, which makes tree_[0] the root that sectors_at starts
    // from.
    SectorTreeNode* node = &tree_[static_cast<size_t>(next_node_++)];
    node->parent = parent;
    node->axis = axis;
    node->box = box;
    node->split = centre_of(centres);
    out = node;
    if (end - first == 1) {
        node->sector = scratch_[static_cast<size_t>(first)];
        node->sector->tree_leaf = node;
        return;
    }
    // Half of the range serves when all centres coincide and no axis can part them.
    int32_t middle = (first + end) / 2;
    if (ex != 0.0f || ey != 0.0f || ez != 0.0f) {
        const float at = axis_of(node->split, axis);
        int32_t i = first;
        int32_t last = end;
        // Centres below the split stay in front and the others are swapped to the shrinking back
        // end. The element swapped in is still untested, so i does not advance.
        while (i < last) {
            if (axis_of(centre_of(scratch_[static_cast<size_t>(i)]->box), axis) < at)
                i++;
            else
                std::swap(scratch_[static_cast<size_t>(i)], scratch_[static_cast<size_t>(--last)]);
        }
        // Rounding can leave one side empty (centres a hair apart): the
        // middle of the range then, so the walk always ends.
        if (i > first && i < end)
            middle = i;
    }
    build_subtree(first, middle, node, node->left);
    build_subtree(middle, end, node, node->right);
}

void World::query_overlap(const SectorTreeNode* node, const Box3& box)
{
    // A node's box encloses the boxes below it, so a miss skips the whole subtree. The null test
    // also ends the walk below a leaf.
    if (!node || !boxes_overlap(box, node->box))
        return;
    if (node->sector)
        query_.push_back(node->sector);
    query_overlap(node->left, box);
    query_overlap(node->right, box);
}

// The result is the shared query_ buffer, so a query made inside a loop over an earlier result
// would overwrite that result.
WorldSector** World::sectors_at(const Box3& box, int32_t& count)
{
    count = 0;
    query_.clear();
    if (sectors_.empty())
        return nullptr;
    build_sector_tree();
    query_overlap(&tree_[0], box);
    count = static_cast<int32_t>(query_.size());
    return query_.data();
}

// The caller's own sector is tried before those from the tree, so where boxes overlap the answer
// does not jump to a neighbour while the old sector still holds the point. On 0 scene_sector keeps
// its old value.
int32_t World::find_sector_at(WorldSector*& sector, SceneSector*& scene_sector, const D3DVECTOR& p)
{
    if (sector && scene_sector && box_contains(scene_sector->pick_box, p))
        return 1;
    int32_t count = 0;
    const Box3 point{p, p};
    WorldSector** found = sectors_at(point, count);
    WorldSector* given = sector && box_contains(sector->box, p) ? sector : nullptr;
    auto try_sector = [&](WorldSector* s) {
        if (SceneSector* sc = s->scene_sector_holding(p)) {
            sector = s;
            scene_sector = sc;
            return true;
        }
        return false;
    };
    if (given && try_sector(given))
        return 2;
    for (int32_t i = 0; i < count; i++)
        if (try_sector(found[i]))
            return 2;
    sector = given ? given : count > 0 ? found[0] : nullptr;
    return 0;
}

// Streaming.

void World::stream_sectors(const Box3* load_boxes, const Box3* keep_boxes, int32_t n)
{
    // Marks are set for all box pairs before anything is loaded or dropped, so one pair cannot
    // undo another's wish. A sector in several load boxes counts once, because its mark ends the
    // inactive state.
    int32_t to_load = 0;
    for (int32_t k = 0; k < n; k++) {
        int32_t count = 0;
        WorldSector** found = sectors_at(load_boxes[k], count);
        for (int32_t i = 0; i < count; i++) {
            if (found[i]->load_state == WorldSector::inactive) {
                found[i]->load_state = WorldSector::marked_for_loading;
                to_load++;
            }
        }
        // Only a keep box holds on to an active sector; one that touches just a load box is
        // deactivated below. Keep boxes wider than the load boxes therefore prevent loading and
        // dropping in turn at a border.
        found = sectors_at(keep_boxes[k], count);
        for (int32_t i = 0; i < count; i++)
            if (found[i]->load_state == state_active)
                found[i]->load_state = WorldSector::marked_for_keeping;
    }
    for (WorldSector* s : sectors_)
        if (s->load_state == state_active)
            s->deactivate();

    int32_t lo = 0;
    int32_t hi = 0;
    const bool ranged = screen_services().loading_get_range(lo, hi);
    int32_t k = 0;
    // By index: activation may not change the sector list, and a walk by
    // index stays safe if it does; a copy would allocate every frame.
    for (size_t i = 0; i < sectors_.size(); i++) {
        WorldSector* s = sectors_[i];
        if (s->load_state == WorldSector::marked_for_loading) {
            s->load_state = WorldSector::inactive;
            k++;
            // With a range of 20 to 60 and 4 sectors to load, the steps are 30, 40, 50 and 60.
            // Multiplying before dividing keeps the fraction from being lost early.
            const int32_t progress = ranged ? lo + (hi - lo) * k / to_load : 0;
            if (ranged)
                screen_services().loading_push_range(progress);
            s->activate(load_boxes, n);
            if (ranged) {
                screen_services().loading_pop_range();
                screen_services().loading_set_percent(progress, 0);
            }
        } else if (s->load_state == WorldSector::marked_for_keeping) {
            s->load_state = state_active;
            s->step_hook();
            s->load_models();
        }
    }
}

void World::step_sectors()
{
    for (WorldSector* s : sectors_)
        s->step_roads();
}

// Save game.

int32_t World::save(File& file) const
{
    // The names as text padded with zeros: what lies after a terminator is
    // no part of them.
    char names[2][name_size] = {};
    std::strncpy(names[0], name, name_size - 1);
    std::strncpy(names[1], second_name, name_size - 1);
    if (!file.write(&number, 2) || !file.write(names[0], name_size) ||
        !file.write(names[1], name_size))
        return 0;
    // No sector count is written. load_saved takes the sectors from the map and reads one record
    // for each, so the records must follow the order in which load creates them.
    for (const WorldSector* s : sectors_)
        if (!s->save(file))
            return 0;
    return 1;
}

int32_t World::load_saved(File& file)
{
    int16_t n = 0;
    char saved_name[name_size] = {};
    char saved_second[name_size] = {};
    if (!file.read(&n, 2) || !file.read(saved_name, name_size) ||
        !file.read(saved_second, name_size))
        return 0;
    saved_name[name_size - 1] = 0;
    saved_second[name_size - 1] = 0;
    load(n, saved_name, saved_second);
    for (WorldSector* s : sectors_)
        if (!s->load(file))
            return 0;
    // The world's number is its slot, whatever the file said: the places,
    // units and items name their world by it.
    number = array_index;
    return 1;
}

// The world array.

WorldArray::WorldArray() : worlds(sizeof(World*), 30, 0) {}

WorldArray::~WorldArray()
{
    free_all();
}

// Only resets the fields and releases nothing, so a current world has to be let go first, as
// refuse does through free_all.
void WorldArray::init_state()
{
    initialised = 1;
    current_index = 0;
    current = nullptr;
}

World* WorldArray::get(int32_t i) const
{
    auto* slot = static_cast<World**>(worlds.element(i));
    return slot ? *slot : nullptr;
}

int32_t WorldArray::slot_count() const
{
    return worlds.count();
}

bool WorldArray::is_empty_slot(int32_t i) const
{
    return get(i) == nullptr;
}

int32_t WorldArray::add_new()
{
    auto* w = new World();
    const int32_t i = worlds.add(&w);
    w->array_index = static_cast<int16_t>(i);
    return i;
}

void WorldArray::remove(int32_t i)
{
    World* w = get(i);
    if (!w)
        error_handler.fatal("WorldArray[]");
    // The scene is released and current reset while the world still exists; otherwise current
    // would point at a deleted object.
    if (i == current_index)
        set_current(0);
    delete w;
    worlds.remove(i);
}

void WorldArray::set_current(int32_t i)
{
    if (i == current_index)
        return;
    // The old scene goes before the new one is built. release_scene clears the global halo_sys as
    // a whole, so the other order could wipe what the new world had just put there.
    if (current)
        current->release_scene();
    current_index = i;
    current = get(i);
    if (current)
        current->create_scene();
}

void WorldArray::tick_all()
{
    for (int32_t i = slot_count(); i >= 1; i--)
        if (World* w = get(i))
            w->step_sectors();
}

void WorldArray::free_all()
{
    if (!initialised)
        return;
    set_current(0);
    for (int32_t i = slot_count(); i >= 1; i--) {
        if (World* w = get(i)) {
            delete w;
            worlds.remove(i);
        }
    }
    worlds.clear(0);
    initialised = 0;
}

int32_t WorldArray::save(File& file) const
{
    // The counters and markers are plain, without a block length.
    const int32_t slots = slot_count();
    if (!file.write_int(initialised) || !file.write_int(current_index) || !file.write_int(slots))
        return 0;
    for (int32_t i = 1; i <= slots; i++) {
        const World* w = get(i);
        if (!file.write_short(w ? 1 : 0))
            return 0;
        if (w && !w->save(file))
            return 0;
    }
    return worlds.save_free_list(file);
}

int32_t WorldArray::load_saved(File& file)
{
    // free_all returns at once while initialised is 0, so the flag is raised to make it run. It
    // lowers the flag again itself.
    initialised = 1;
    free_all();
    initialised = 1;
    // A refused save leaves no half-read worlds behind.
    auto refuse = [this] {
        initialised = 1;
        free_all();
        init_state();
        return 0;
    };
    int32_t flag = 0;
    int32_t index = 0;
    int32_t slots = 0;
    // A slot takes at least its 2-byte marker.
    if (!save_lists::read_int(file, flag) || !save_lists::read_int(file, index) ||
        !save_lists::read_count(file, slots, 2) || slots > INT16_MAX)
        return refuse();
    std::vector<int32_t> empty;
    for (int32_t i = 1; i <= slots; i++) {
        int32_t present = 0;
        if (!save_lists::read_short(file, present))
            return refuse();
        World* w = nullptr;
        if (present) {
            w = new World();
            // The slot is set before the world loads, because World::load_saved ends by copying it
            // into number.
            w->array_index = static_cast<int16_t>(i);
        }
        // The world enters the array before its record is read, so that refuse frees it too if the
        // record is bad.
        worlds.add(&w);
        if (!present)
            empty.push_back(i);
        else if (!w->load_saved(file))
            return refuse();
    }
    // Empty slots keep their numbers; the saved free list then replaces the
    // one their removal queued.
    for (int32_t i : empty)
        worlds.remove(i);
    if (!worlds.load_free_list(file))
        return refuse();
    // The saved flag is always set where worlds exist: a loaded array is
    // initialised, so that free_all takes its worlds.
    (void)flag;
    initialised = 1;
    // A saved index without a world behind it, such as 0, leaves no world current.
    if (!is_empty_slot(index))
        set_current(index);
    return 1;
}
