/*
 * Builds a world sector's contents from the token script's records, and keeps them going while the
 * sector lives. Scene sectors have to exist before objects, since placement and batching look for
 * the scene sector whose box holds the position. create_object passes static scenery to the two
 * batch methods, which use sector_batch::merge to gather many models into one plane or actor for
 * each scene sector. Models are then streamed in time slices, one call to load_models after
 * another, items before units. The rest ties road items to the road graph, selects navigation
 * meshes, and saves crossings and lane classes.
 */
#include "world/SectorObjects.h"

#include "grounds/Place.h"
#include "grounds/RoadIntersect.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemClasses.h"
#include "items/ItemDef.h"
#include "items/ItemTables.h"
#include "savegame/SaveLists.h"
#include "units/Unit.h"
#include "world/SectorScript.h"
#include "world/World.h"
#include "world/WorldSector.h"

#include "en/GameSys.h"
#include "en3d/Actor.h"
#include "en3d/ActorDef.h"
#include "en3d/Light.h"
#include "en3d/Math3D.h"
#include "en3d/Model.h"
#include "en3d/Morph.h"
#include "en3d/Plane.h"
#include "en3d/PlaneMaterial.h"
#include "en3d/Scene.h"
#include "en3d/SceneSector.h"
#include "en3d/VecMath.h"
#include "en3d/VertexFormat.h"
#include "enfx/ModelRes.h"
#include "enfx/PEmiRes.h"
#include "enfx/ParticleEmitterList.h"
#include "enfx/ResWait.h"
#include "enfx/TextCtrl.h"
#include "enfx/Water.h"
#include "enpath/NavMesh.h"
#include "enpath/PathNodesp.h"
#include "ensound/SoundTable.h"
#include "ilib/ErrorHandler.h"
#include "ilib/File.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace sector_batch {

// Taken from a freshly initialised material, so it follows whatever init sets.
uint32_t default_material_colour()
{
    PlaneMaterial m;
    m.init();
    return m.diffuse;
}

// Appends source, moved by placement, to batch: materials first, because the triangles need their
// new numbers, then vertices, then triangles shifted to the new vertex range.
void merge(Plane& batch, Plane& source, const D3DMATRIX& placement)
{
    const uint32_t colour = default_material_colour();
    std::vector<uint16_t> map(static_cast<size_t>(std::max(source.material_count, 0)));
    for (int32_t i = 0; i < source.material_count; ++i) {
        // Materials that differ only in diffuse colour become equal and share one batch entry.
        // This writes to the source plane itself, not to a copy.
        source.materials[i].set_diffuse(colour);
        int32_t found = -1;
        // The count grows as materials are added, so duplicates within the source fold together
        // too. For a batch holding B and a source of A and B, A is added as 1 and the map becomes
        // {1, 0}.
        for (int32_t j = 0; j < batch.material_count && found < 0; ++j) {
            if (batch.materials[j].equals(source.materials[i])) {
                found = j;
            }
        }
        if (found < 0) {
            found = batch.add_materials(1);
            batch.materials[found].copy(source.materials[i]);
        }
        map[static_cast<size_t>(i)] = static_cast<uint16_t>(found);
    }
    const Plane& g = source.geometry();
    const VertexFormatInfo& info = vertex_format_info(batch.vertex_format);
    const int32_t first = batch.add_vertices(g.vertex_count, 0);
    // Fetched after add_vertices, so the pointer belongs to the array that includes the new
    // vertices.
    auto* base = static_cast<uint8_t*>(batch.vertex_array(batch.vertex_format));
    const void* from = g.vertex_array(g.vertex_format);
    // The block copy is valid only between equal formats, as both stride and normal offset are
    // those of the batch.
    if (base && from && g.vertex_count > 0 && g.vertex_format == batch.vertex_format) {
        uint8_t* out = base + static_cast<size_t>(first) * info.stride;
        std::memcpy(out, from, static_cast<size_t>(g.vertex_count) * info.stride);
        for (int32_t v = 0; v < g.vertex_count; ++v) {
            uint8_t* p = out + static_cast<size_t>(v) * info.stride;
            // The position is the first thing in a vertex. It goes through a local copy because
            // the bytes behind p are not typed as a D3DVECTOR.
            D3DVECTOR q;
            std::memcpy(&q, p, sizeof q);
            vecmath::point_transform(q, placement);
            std::memcpy(p, &q, sizeof q);
            // A normal is a direction and so takes vector_transform, not the point_transform used
            // for the position. An offset of 0 is the position's place and cannot mean a normal.
            if (!info.no_normal && info.normal_offset) {
                std::memcpy(&q, p + info.normal_offset, sizeof q);
                vecmath::vector_transform(q, placement);
                std::memcpy(p + info.normal_offset, &q, sizeof q);
            }
        }
    }
    const int32_t first_triangle = batch.add_triangles(g.primitive_count, 0);
    for (int32_t t = 0; t < g.primitive_count; ++t) {
        PlanePrimitive p = g.indices[t];
        for (uint16_t* k : {&p.a, &p.b, &p.c}) {
            // Source indices start at 0, those in the batch at first: with first = 100, index 5
            // becomes 105.
            if (*k < g.vertex_count) {
                *k = static_cast<uint16_t>(*k + first);
            }
        }
        // A plane without a material list counts as using material 0 throughout, which the map
        // then turns into the batch's number.
        const uint16_t m = g.primitive_materials ? g.primitive_materials[t] : 0;
        batch.set_triangle(first_triangle + t, m < map.size() ? map[m] : m, p.a, p.b, p.c);
    }
    batch.invalidate(Plane::changed_materials | Plane::changed_vertices |
                     Plane::changed_primitives);
    batch.sort_by_material(true);
}

} // namespace sector_batch

namespace {

// Faults of the map's data that the sector steps over.
__attribute__((format(printf, 1, 2))) void sector_log(const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    std::fputs("WorldSector: ", stderr);
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
    va_end(args);
}

Box3 point_box(const D3DVECTOR& p)
{
    // A box without extent turns the scene's box search into a search for one point.
    return {p, p};
}

SceneSector* first_holding(const std::vector<SceneSector*>& list, const D3DVECTOR& p)
{
    // Scene sector boxes overlap, since create_scene_sector widens them, so the list order decides
    // which one gets a point near a border.
    for (SceneSector* s : list) {
        if (s && box_contains(s->box, p)) {
            return s;
        }
    }
    return nullptr;
}

} // namespace

// ---- batches

void WorldSector::batch_static_object(Plane* plane, SceneSector* scene, const D3DMATRIX& placement)
{
    // The fourth row of a Direct3D matrix holds the translation, which is the object's position.
    // It selects the scene sector when the caller names none.
    const D3DVECTOR at{placement._41, placement._42, placement._43};
    if (!scene) {
        scene = first_holding(scene_sectors, at);
    }
    if (!plane || !scene) {
        return;
    }
    Plane* batch = scene->detail_plane;
    // The first object to arrive creates the batch and thereby fixes its vertex format for all
    // that follow.
    if (!batch) {
        batch = new Plane(plane->vertex_format, 0);
        batch->init(0, 0, 0, 0);
        batch->set_owner_sector(this);
        batch->set_stencil_mark(1);
        batch->set_pass_level(scenery_pass_level);
    }
    // Tested before merging: a batch exactly at the limit still takes one whole plane and may end
    // above it, and later planes are left out.
    if (batch->vertex_count > static_batch_limit) {
        scene->set_detail_plane(batch);
        return;
    }
    sector_batch::merge(*batch, *plane, placement);
    scene->set_detail_plane(batch);
}

// Like the static batch, but merges into an actor, so that the morphs of many models run together.
// The scene sector's first model creates the actor and its morphs; later ones append to them.
void WorldSector::batch_animated_object(const ModelSlot& model, SceneSector* scene,
                                        const D3DMATRIX& placement)
{
    const D3DVECTOR at{placement._41, placement._42, placement._43};
    if (!scene) {
        scene = first_holding(scene_sectors, at);
    }
    Plane* source = model.def && model.def->model ? model.def->model->plane : nullptr;
    if (!scene || !source) {
        return;
    }
    Actor* actor = scene->sector_actor;
    if (actor) {
        // The vertex limit applies to dynamic planes only, the index limit to all. Three indices
        // go to each triangle, hence the factor.
        const Plane* p = actor->main_plane;
        if (!p || (p->dynamic && p->vertex_count >= animated_vertex_limit) ||
            p->primitive_count * 3 >= animated_index_limit) {
            return;
        }
        for (const ModelMorph& part : model.morphs) {
            // Morphs are matched by file name. A part the actor does not know is passed over, not
            // added, so the first model settles the set.
            if (Morph* m = actor->find_morph(part.file); m && part.morph) {
                m->append(*part.morph, &placement);
            }
        }
    } else {
        // Starts empty: the model's geometry comes in through the merge at the end, the same way
        // as for later models.
        auto* plane = new Plane(source->vertex_format, 1);
        plane->init(0, 0, 0, 0);
        const Box3& b = scene->box;
        const D3DVECTOR c{(b.min.x + b.max.x) / 2.0f, (b.min.y + b.max.y) / 2.0f,
                          (b.min.z + b.max.z) / 2.0f};
        const float dx = b.min.x - c.x, dy = b.min.y - c.y, dz = b.min.z - c.z;
        const float sphere[4] = {c.x, c.y, c.z, 0.5f * std::sqrt(dx * dx + dy * dy + dz * dz)};
        auto* def = new ActorDef;
        def->create_from_plane(plane, sphere);
        actor = new Actor;
        // The definition has to be in place before build_parts, which takes no argument and can
        // work only from the actor.
        actor->def = def;
        actor->build_parts();
        // The merged vertices already carry world positions, so the actor itself stays at the
        // origin; any other position would shift them twice.
        actor->set_position({0.0f, 0.0f, 0.0f});
        for (const ModelMorph& part : model.morphs) {
            if (part.morph) {
                actor->add_morph_copy(*part.morph, &placement);
            }
            // An empty animation name means the part has none.
            if (part.anim[0]) {
                actor->attach_morph_anim(part.file, (model.folder + "ANIM\\").c_str(), part.anim);
            }
        }
        scene->set_sector_actor(actor);
    }
    // Both paths meet here. The plane is tested again because a new actor comes this way without
    // the check made above.
    if (actor->main_plane) {
        sector_batch::merge(*actor->main_plane, *source, placement);
    }
}

// ---- the token script's records

void WorldSector::create_scene_sector(const SceneSectorRecord& r)
{
    // The number returned is used again at the end to name the sector, so it is kept beside the
    // pointer.
    const int i = add_scene_sector();
    SceneSector* s = get_scene_sector(i);
    if (!s) {
        return;
    }
    // Two blocks on each side, using the default block size while the sector has no world.
    const float widen =
        2.0f * static_cast<float>(world ? world->block_size : World::default_block_size);
    const Box3 exact{{static_cast<float>(r.min_x), static_cast<float>(r.min_y), -600.0f},
                     {static_cast<float>(r.max_x), static_cast<float>(r.max_y), 6000.0f}};
    // With a block size of 128, a record from 0 to 1000 gets a box from -256 to 1256. Only x and y
    // are widened; the height range is the same for all sectors.
    s->set_box({{exact.min.x - widen, exact.min.y - widen, exact.min.z},
                {exact.max.x + widen, exact.max.y + widen, exact.max.z}});
    // Keeps the unwidened area. create_object uses it to tell which of several overlapping sectors
    // really holds a position.
    s->pick_box = exact;
    set_scene_sector_name(i, r.name);
}

void WorldSector::create_light(const LightRecord& r)
{
    Scene* scene = world_scene();
    if (!scene) {
        return;
    }
    // This light is only a pattern: it is filled in, copied into the sectors it reaches, and
    // deleted at the end.
    Light* temp = scene->new_light();
    // Type 0 in the record leaves the type a new light starts with.
    if (const int32_t type = r.light_type()) {
        temp->set_type(static_cast<uint32_t>(type));
    }
    std::memcpy(&temp->colour, r.colour, sizeof r.colour);
    temp->heading = r.heading;
    temp->pitch = r.pitch;
    temp->position = r.position;
    temp->attenuation0 = r.attenuation[0];
    temp->attenuation1 = r.attenuation[1];
    temp->attenuation2 = r.attenuation[2];
    temp->range = r.range;
    temp->mark_dirty();
    if (!r.in_main_scene()) {
        // A square around the light without any height: position 500 and range 200 reach from 300
        // to 700. Sectors are chosen by this box, not by true distance.
        const Box3 reach{{r.position.x - r.range, r.position.y - r.range, r.position.z},
                         {r.position.x + r.range, r.position.y + r.range, r.position.z}};
        std::vector<SceneSector*> found;
        scene->find_sectors(reach, found);
        for (SceneSector* s : found) {
            // Sectors marked to ignore scene lights get no copy.
            if (s->ignores_scene_lights == 0) {
                s->new_light()->copy(*temp);
            }
        }
    }
    scene->delete_light(temp);
}

int32_t WorldSector::find_object_type(const char* type_name)
{
    // An unknown name gives 0 after the message has been shown, so the caller still has to test
    // the result.
    const int32_t type = item_res.find(type_name);
    if (!type) {
        error_handler.error_box("object %1s not found!", type_name);
    }
    return type;
}

void WorldSector::release_object_model(int32_t type)
{
    // Gives up the model that create_object loads with load_model(0); in that case create_object
    // returns the type number this call takes.
    item_res.release_model(type, 0);
}

// Returns the type when it loaded that type's model for batching, else 0. So 0 does not tell a
// failed item from one that needed no batching.
int32_t WorldSector::create_object(const ObjectRecord& r, int32_t type)
{
    Item* item = item_array.get(item_array.add_item(type));
    if (!item) {
        return 0;
    }
    std::snprintf(item->texture_control_name, sizeof item->texture_control_name, "%s",
                  r.texture_control);
    // An empty control name is stored as 0 without a search.
    item->texture_control = r.texture_control[0] ? text_ctrl_res.find(r.texture_control) : 0;
    item->set_world(world);
    add_object(item);
    item->set_direction(r.heading);
    item->set_angle2(r.pitch);
    item->set_angle3(r.roll);
    item->set_position(r.position.x, r.position.y, r.position.z);
    if (r.scale_count > 0) {
        item->set_scale(r.scale);
        item->set_direction(item->get_direction());
    }
    int32_t taken = 0;
    ItemDef* def =
        item_res.record(type) ? reinterpret_cast<ItemDef*>(item_res.record(type)) : nullptr;
    if (def && item->type_id() == static_scenery_type) {
        // The matrix for batching holds the heading and the position only; pitch, roll and scale
        // set on the item do not enter it.
        D3DMATRIX m;
        matrix_rotation_z(m, r.heading);
        m._41 = r.position.x, m._42 = r.position.y, m._43 = r.position.z;
        def->load_model(0);
        taken = type;
        // The model has to be loaded before its slot is looked up. Models with morphs go to the
        // animated batch, the others to the static one, and both find the scene sector from the
        // matrix.
        if (const ModelSlot* slot = model_res.get(def->model_entry(0)); slot && slot->def) {
            if (!slot->morphs.empty()) {
                batch_animated_object(*slot, nullptr, m);
            } else if (slot->def->model && slot->def->model->plane) {
                batch_static_object(slot->def->model->plane, nullptr, m);
            }
        }
    }
    Scene* scene = world_scene();
    if (scene && def && (item->class_id() == 56 || def->has_flag(ItemDef::enlarge_scene_sector))) {
        // Half the largest of the three extents, never negative. Example: 900 gives 450; an actor
        // centred at (30, -50) adds 50 for 500; times 1.414 makes 707; scale 2 makes 1414.
        int32_t reach = std::max(0, *std::max_element(r.extents, r.extents + 3) / 2);
        if (item->actor) {
            D3DVECTOR c;
            float radius = 0.0f;
            item->actor->get_bounding_sphere(c, radius, false);
            reach += std::max(static_cast<int32_t>(std::fabs(c.x)),
                              static_cast<int32_t>(std::fabs(c.y)));
        }
        // 1.414 is about the square root of 2, the distance to a square's corner, so the reach
        // holds for any heading.
        reach = static_cast<int32_t>(static_cast<float>(reach) * 1.414f);
        reach = static_cast<int32_t>(static_cast<float>(reach) * r.scale);
        std::vector<SceneSector*> found;
        scene->find_sectors(point_box(r.position), found);
        for (SceneSector* s : found) {
            // Several widened boxes can hold the position; the exact pick_box singles out one.
            // Just box grows below, so later objects are still assigned by the original area.
            if (box_contains(s->pick_box, r.position)) {
                const float rf = static_cast<float>(reach);
                s->box.min.x = std::min(s->box.min.x, r.position.x - rf);
                s->box.min.y = std::min(s->box.min.y, r.position.y - rf);
                s->box.max.x = std::max(s->box.max.x, r.position.x + rf);
                s->box.max.y = std::max(s->box.max.y, r.position.y + rf);
                scene->destroy();
                break;
            }
        }
    }
    // Comes last, when the item has its world, position and direction.
    if (item->type_id() == road_item_type) {
        if (auto* road = dynamic_cast<ItemRoad*>(item)) {
            road->create_lights();
        }
    }
    return taken;
}

// Each water surface gets a scene sector of its own. It is created first because the definition
// points to it, and its box is the record's, not widened.
void WorldSector::create_water(const WaterRecord& r)
{
    D3DVECTOR lo, hi;
    r.box(lo, hi);
    const int i = add_scene_sector();
    SceneSector* s = get_scene_sector(i);
    if (!s) {
        return;
    }
    s->set_box({lo, hi});
    set_scene_sector_name(i, "Water");
    WaterDef def{};
    def.corner1 = lo;
    def.corner2 = hi;
    def.sector = s;
    def.offset_x = static_cast<float>(origin_x);
    def.offset_y = static_cast<float>(origin_y);
    def.kind = r.kind;
    def.unused2 = 1;
    def.sphere_map = r.first_texture;
    def.texture = r.second_texture;
    def.texture_width = def.texture_height = r.texture_size;
    // 0 stands for water without sound, so a record with none skips the table.
    def.effect_code = r.has_sound() ? sound_table.find(r.sound) : 0;
    if (Water* w = water_array.get(water_array.add(def))) {
        w->owner = this;
    }
}

void WorldSector::create_particle(const ParticleRecord& r)
{
    Scene* scene = world_scene();
    if (!scene) {
        return;
    }
    const std::string script = std::string(r.name) + ".TXT";
    ParticleEmitter* system = pemi_res.system_of(pemi_res.find(script.c_str(), true));
    std::vector<SceneSector*> found;
    scene->find_sectors(point_box(r.position), found);
    // A position outside all sectors or an unknown script creates nothing. Where boxes overlap,
    // the first sector found takes the emitter.
    if (system && !found.empty()) {
        particle_emitter_list.create(found.front(), system, {0.0f, 0.0f, 0.0f}, r.position, 0,
                                     r.heading, 0, 0, nullptr);
    }
}

// ---- model streaming

void WorldSector::start_model_streaming()
{
    // Only an idle sector starts, so a repeated call cannot throw a running stream back to its
    // first stage.
    if (stream_stage == stream_idle) {
        stream_stage = stream_started;
    }
}

namespace {

// Time allowance of one load_models call, counted from construction. Once spent it stays spent.
struct Budget
{
    uint32_t start = res_wait::clock();
    bool spent = false;
    void check()
    {
        // Unsigned subtraction survives a wrap of the clock: from 0xFFFFFFF0 to 0x10 it gives 32.
        if (res_wait::clock() - start > WorldSector::stream_budget_ms) {
            spent = true;
        }
    }
};

} // namespace

// Does one slice of work and returns the stage reached; stream_idle means finished. A stage ends
// only after a pass that finds nothing left to do, so an empty sector needs two calls: items to
// units, then units to idle.
int WorldSector::load_models()
{
    if (stream_stage == stream_idle) {
        return stream_stage;
    }
    Budget budget;
    if (stream_stage == stream_started) {
        stream_stage = stream_items;
    }
    if (stream_stage == stream_items) {
        int counted = 0;
        for (int k : {1, 0}) {
            for (Item* i = objects[k].tail; i; i = i->sector_link.previous) {
                if (i->holder) {
                    continue;
                }
                // A request costs no budget, so items not yet asked for are requested even after
                // the time has run out.
                if (!i->model_loaded) {
                    i->request_model();
                    ++counted;
                    continue;
                }
                // Counting one item here keeps the stage from ending while the rest are unchecked.
                // The break leaves one list only; the other is still walked for requests.
                if (budget.spent) {
                    ++counted;
                    break;
                }
                if (!i->model_idle()) {
                    i->model_step();
                    ++counted;
                    budget.check();
                }
            }
        }
        if (counted == 0) {
            stream_stage = stream_units;
        }
        // Units wait for the next call, even if the items took hardly any time.
        return stream_stage;
    }
    int counted = 0;
    for (Unit* u = units.tail; u; u = u->sector_link.previous) {
        // A unit passes through its jobs in order: request, model, parts, attachments. Each call
        // takes a unit at most one step further.
        if (!u->model_wanted) {
            u->request_model();
            ++counted;
        } else if (budget.spent) {
            ++counted;
            break;
        } else if (!u->model_job_idle()) {
            u->model_job_step();
            ++counted;
        } else if (!u->parts_job_idle()) {
            u->parts_job_step(1);
            ++counted;
        } else {
            // Attachments are run to the end at once and not counted, so a unit that reaches this
            // point does not hold up the stage.
            while (!u->attach_job_idle()) {
                u->attach_job_step();
            }
        }
        budget.check();
    }
    if (counted == 0) {
        stream_stage = stream_idle;
    }
    return stream_stage;
}

void WorldSector::stop_models()
{
    // Only the stage in progress can have jobs under way here. Items whose model is complete are
    // idle and keep it.
    if (stream_stage == stream_items) {
        for (const WorldList<Item>& list : objects) {
            for (Item* i = list.head; i; i = i->sector_link.next) {
                if (i->model_loaded && !i->model_idle()) {
                    i->cancel_model();
                }
            }
        }
    } else if (stream_stage == stream_units) {
        for (Unit* u = units.head; u; u = u->sector_link.next) {
            if (u->model_wanted && !u->model_job_idle()) {
                u->cancel_model_job();
            }
        }
    }
    // load_models now returns at once until start_model_streaming is called again.
    stream_stage = stream_idle;
}

// ---- road items

int WorldSector::add_road_item(int32_t item_number)
{
    // The result is the 1-based position in road_items, the numbering that the owner field of a
    // road link uses.
    road_items.push_back(item_number);
    return static_cast<int>(road_items.size());
}

int32_t WorldSector::road_item_number(int n) const
{
    // 0 for positions outside the list, including 0 itself.
    return n >= 1 && n <= static_cast<int>(road_items.size())
               ? road_items[static_cast<size_t>(n - 1)]
               : 0;
}

Item* WorldSector::get_object(int n) const
{
    // Here n is a position in road_items, not an item number.
    return n >= 1 ? item_array.get(road_item_number(n)) : nullptr;
}

void WorldSector::link_road_items()
{
    if (!roads) {
        return;
    }
    // Turns a link's owner into its road; null when the position is empty or holds an item of
    // another type.
    auto road_at = [this](int32_t position) -> ItemRoad* {
        Item* i = get_object(position);
        return i && i->type_id() == road_item_type ? dynamic_cast<ItemRoad*>(i) : nullptr;
    };
    // First pass: each road learns the nodes at the ends of its links. Links with owner 0 belong
    // to no road item.
    for (int32_t l = roads->link_count(); l >= 1; --l) {
        const PathLink* link = roads->get_link(l);
        if (!link || link->owner == 0) {
            continue;
        }
        ItemRoad* road = road_at(link->owner);
        if (!road) {
            sector_log("%s: road link %d names road item %d, which is not there", name, l,
                       link->owner);
            continue;
        }
        if (link->a) {
            // Neighbouring links share a node, so a road would otherwise list it twice.
            road->add_node_once(link->a->number);
        }
        if (link->b) {
            road->add_node_once(link->b->number);
        }
    }
    // Second pass: item_array is not limited to this sector, so entries are filtered by the sector
    // they are linked into.
    for (int32_t n = item_array.count(); n >= 1; --n) {
        Item* i = item_array.get(n);
        if (!i || i->ghost || i->type_id() != road_entry_type || i->sector_link.sector != this) {
            continue;
        }
        const auto* entry = dynamic_cast<const ItemClass56b*>(i);
        const int32_t a = entry ? entry->nodes[ItemClass56b::from] : 0;
        const int32_t b = entry ? entry->nodes[ItemClass56b::to] : 0;
        if (!a || !b) {
            continue;
        }
        const PathLink* link = roads->find_link(roads->get_node(a), roads->get_node(b));
        if (!link) {
            sector_log("%s: item %d stands on no road link from node %d to %d", name, n, a, b);
            continue;
        }
        // A link without an owner is ordinary data and passed over silently; a missing link or
        // road item is logged.
        if (link->owner == 0) {
            continue;
        }
        if (ItemRoad* road = road_at(link->owner)) {
            road->add_entry(n);
        } else {
            sector_log("%s: road link of item %d names road item %d, which is not there", name, n,
                       link->owner);
        }
    }
}

// ---- meshes

NavMesh* WorldSector::nav_mesh(bool prefer_first) const
{
    // The flag only sets the order: the other mesh is the fallback, and null comes back only when
    // neither exists.
    if (prefer_first) {
        return mesh ? mesh.get() : mesh_2;
    }
    return mesh_2 ? mesh_2 : mesh.get();
}

int WorldSector::nav_mesh_flags() const
{
    // Bit 1 for the first mesh, bit 2 for the second; 3 means both.
    return (mesh ? 1 : 0) | (mesh_2 ? 2 : 0);
}

// ---- save game

int WorldSector::save(File& file) const
{
    if (!intersections) {
        // An empty list is written in place of a missing one, so load finds the same layout either
        // way.
        RoadIntersectList none;
        if (!none.save(file)) {
            return 0;
        }
    } else if (!intersections->save(file)) {
        return 0;
    }
    const int32_t links = roads ? roads->link_count() : 0;
    if (!file.write_int(links)) {
        return 0;
    }
    // Written from the last link to the first; load has to walk in the same order. A missing link
    // still writes a 0 to keep the places aligned.
    for (int32_t l = links; l >= 1; --l) {
        const PathLink* link = roads->get_link(l);
        if (!file.write_short(static_cast<int16_t>(link ? link->lane_class : 0))) {
            return 0;
        }
    }
    return 1;
}

int WorldSector::load(File& file)
{
    // load may run before the sector has a crossing list, so one is made to read into.
    if (!intersections) {
        intersections = std::make_unique<RoadIntersectList>();
    }
    if (!intersections->load(file, roads ? roads->link_count() : 0)) {
        sector_log("%s: the saved road crossings are damaged", name);
        return 0;
    }
    // The lane classes are plain: a count, then one short a link.
    int32_t stored = 0;
    if (!save_lists::read_count(file, stored, 2)) {
        return 0;
    }
    std::vector<int16_t> classes(static_cast<size_t>(stored));
    // All classes are read before the counts are compared, so the file stands behind this block
    // even when they are not used.
    for (int16_t& c : classes) {
        c = file.read_short();
    }
    const int32_t links = roads ? roads->link_count() : 0;
    if (stored != links) {
        sector_log("%s: the save holds %d road links, the map %d; lanes kept as the map has them",
                   name, stored, links);
        // Still a success: a different link count only means that the saved classes cannot be
        // assigned.
        return 1;
    }
    // k rises as l falls, mirroring save: with three links, class 0 belongs to link 3 and class 2
    // to link 1.
    for (int32_t l = links, k = 0; l >= 1; --l, ++k) {
        if (PathLink* link = roads->get_link(l)) {
            // Keeps the low byte, which restores the sign: -1 was saved as 0xFFFF, gives 0xFF and
            // becomes -1 again.
            link->lane_class = static_cast<int8_t>(classes[static_cast<size_t>(k)] & 0xFF);
        }
    }
    return 1;
}
