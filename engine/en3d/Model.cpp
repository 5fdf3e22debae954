/*
 * Fills a Model with planes, skin, sprite, bounds and bone tree, either in one call or stepwise:
 * start_load opens the main file, then repeated load_step calls advance loading_state until it is
 * 0 again. Both ways look beside the main file for detail levels ("#2" and up), an alternate
 * ("#S") and a shadow volume ("#V"). The stepwise way builds in building_plane and building_skin
 * and hands them to plane and skin once the levels are through. loaded marks a finished model,
 * which free_loaded takes apart; cancel_load does so for an unfinished one.
 */
#include "en3d/Model.h"

#include "en/services/EffectServices.h"
#include "en3d/BoneTree.h"
#include "en3d/Math3D.h"
#include "en3d/ModelDefaults.h"
#include "en3d/Plane.h"
#include "en3d/Skin.h"
#include "en3d/SpriteDef.h"
#include "ilib/AsyncFile.h"
#include "ilib/ErrorHandler.h"
#include "ilib/Filemem.h"
#include "ilib/Filetxt.h"
#include "ilib/Misc.h"
#include "ilib/Reslx.h"
#include "win32/Sync.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct PathParts
{
    std::string folder; // with its last separator
    std::string file;   // without folder and extension
    std::string extension;
};

// A dot counts only behind the last separator, so "a.b/tank" has no extension. "units/tank#2.smo"
// gives "units/", "tank#2" and ".smo"; a null path gives three empty parts.
PathParts split(const char* path)
{
    const std::string p = path ? path : "";
    const size_t slash = p.find_last_of("/\\");
    PathParts out;
    out.folder = slash == std::string::npos ? "" : p.substr(0, slash + 1);
    std::string file = slash == std::string::npos ? p : p.substr(slash + 1);
    const size_t dot = file.find_last_of('.');
    if (dot != std::string::npos) {
        out.extension = file.substr(dot);
        file.resize(dot);
    }
    out.file = file;
    return out;
}

// The model directory's number of a file kind, 0 for none.
int directory_kind(const std::string& extension)
{
    static const char* const kinds[ModelDirEntry::kinds] = {".smo", ".am1", ".am2",
                                                            ".am3", ".amt", ".spr"};
    for (int k = 0; k < ModelDirEntry::kinds; ++k) {
        if (Misc::compare_nocase(extension.c_str(), kinds[k]) == 0) {
            return k + 1;
        }
    }
    return 0;
}

struct Archived
{
    Reslx* archive = nullptr;
    int32_t member = 0;
};

// Where the model directory keeps the file of a path, when an archive does.
bool archived(const char* path, Archived& out)
{
    const int kind = directory_kind(split(path).extension);
    const ModelDirEntry* entry = kind ? effect_services().model_dir_find(path) : nullptr;
    // An archive number of 0 means that this kind of file is not archived for the entry; the plain
    // file is then used.
    if (!entry || !entry->archive[kind - 1]) {
        return false;
    }
    out.archive = effect_services().model_dir_get_entry(entry->archive[kind - 1]);
    out.member = entry->member[kind - 1];
    return out.archive != nullptr;
}

bool model_file_exists(const char* path)
{
    Archived a;
    return archived(path, a) || Misc::file_exists(path);
}

// A model file read whole: the archive entry, else the plain file (a
// missing plain file is the file reader's fatal error).
class ModelFile
{
public:
    bool open(const char* path)
    {
        Archived a;
        if (archived(path, a)) {
            const uint8_t* data = a.archive->read_entry(a.member);
            const int32_t size = a.archive->size_of(a.member);
            if (!data || size < 0) {
                return false;
            }
            // mem is attached to this copy, so the ModelFile has to stay in scope until the reader
            // is through with mem.
            bytes.assign(data, data + size);
            mem.attach_memory(bytes.data(), size, 0, 0);
            std::snprintf(mem.path, sizeof mem.path, "%s", path);
            return true;
        }
        return mem.load(path, 1, 0) != 0;
    }
    Filemem mem;

private:
    std::vector<uint8_t> bytes;
};

// Starts the background read of a whole model file: the archive entry, else
// the plain file (checked: a missing one is fatal).
AsyncFile* start_read(const char* path, bool checked)
{
    auto* f = new AsyncFile;
    Archived a;
    if (archived(path, a)) {
        f->file_open_from_res_index(a.archive, a.member);
    } else {
        f->open(path, checked ? 0 : 1);
    }
    f->read(nullptr, 0, -1, nullptr, nullptr);
    return f;
}

void close_file(AsyncFile*& f)
{
    if (f) {
        f->close();
        delete f;
        f = nullptr;
    }
}

// Null counts as not finished, so a caller that may hold no file has to test for that first or it
// would wait for good.
bool finished(const AsyncFile* f)
{
    return f && f->done.load();
}

bool read_fine(const AsyncFile* f)
{
    return finished(f) && f->error == AsyncFile::error_none;
}

// A shadow volume draws only into the stencil buffer.
void prepare_shadow_volume(Plane& sv, const char* name)
{
    if (sv.material_count != 1) {
        error_handler.error_box("Shadow volume model %s does not have exactly 1 material", name);
    }
    // Runs over the materials actually present and does not rely on there being just one.
    for (int32_t i = 0; i < sv.material_count; ++i) {
        PlaneMaterial& m = sv.materials[i];
        m.blend_mode = 24;
        m.shading_kind = 1;
        for (int slot = 0; slot < PlaneMaterial::texture_slots; ++slot) {
            m.set_texture(slot, nullptr);
        }
    }
    sv.invalidate(1);
    sv.invalidate(0xFFFFFFFF);
    sv.changed = 0;
}

// A skinned plane without hardware skinning is deformed in place.
void dynamic_rule(Plane& p)
{
    if (p.vertex_format != 7) {
        p.dynamic = 1;
    }
}

int lod_planes_held(const Plane& p)
{
    int n = 0;
    for (const Plane* l : p.lod_planes) {
        n += l != nullptr;
    }
    return n;
}

// Keeps a tiny or empty model from passing on a radius below the minimum: with a minimum of 2, a
// radius of 0.5 gives 2 and one of 7 stays 7.
float detail_radius(float radius)
{
    return std::max(radius, model_defaults.min_detail_radius);
}

void report_failed(const char* path)
{
    error_handler.error_box("Error loading 3D Model : %s", path);
}

} // namespace

// Code that must wait for a stepwise load steps it in alertable sleeps, so
// that the reader's completions run.
void Model::finish_load()
{
    while (loading_state) {
        plat::sleep_ex(5, true);
        load_step();
    }
}

Model::~Model()
{
    // Has to come first: it drops the half-built plane and skin, which free_loaded would leave
    // alone because loaded is still 0.
    cancel_load();
    free_loaded();
    // A model that did not read still owns the bones it was given.
    delete bone_tree;
    bone_tree = nullptr;
}

void Model::free_loaded()
{
    if (!loaded) {
        return;
    }
    // Lets link_bones run anew for the next plane and tree.
    bones_linked = 0;
    delete bone_tree;
    bone_tree = nullptr;
    if (sprite) {
        sprite->release_textures();
        sprite->free();
        delete sprite;
        sprite = nullptr;
    }
    delete skin;
    skin = nullptr;
    if (plane) {
        plane->release();
        delete plane;
        plane = nullptr;
    }
    loaded = 0;
}

// A plane that refers to another in source has its vertices read from there.
Plane* Model::source_plane() const
{
    if (!plane) {
        return nullptr;
    }
    return plane->source ? plane->source : plane;
}

// Centres the sphere on the bounding box and reaches to the farthest vertex, which is less than
// half the box diagonal when no vertex sits in a corner. For (0,0,0), (4,0,0) and (0,2,0) the
// centre is (2,1,0) and the radius the root of 5, about 2.24. Without vertices the sphere stays
// all zero.
void Model::sphere_from_plane()
{
    std::memset(sphere, 0, sizeof sphere);
    sphere_from_vertices = 1;
    const Plane* p = source_plane();
    if (!p || p->vertex_count <= 0) {
        return;
    }
    int32_t stride = 0;
    const auto* v = static_cast<const uint8_t*>(p->get_vertex(&stride));
    if (!v) {
        return;
    }
    // The position is taken from the first bytes of each record; the 64-bit product keeps i *
    // stride from overflowing on a large plane.
    auto at = [&](int32_t i) {
        D3DVECTOR pos;
        std::memcpy(&pos, v + int64_t(i) * stride, sizeof pos);
        return pos;
    };
    Box3 b;
    // b starts out uninitialised, so the first vertex has to set it before box_extend may read it.
    box_set(b, at(0));
    for (int32_t i = 1; i < p->vertex_count; ++i) {
        box_extend(b, at(i));
    }
    D3DVECTOR c;
    box_center(b, c);
    float r2 = 0.0f;
    for (int32_t i = 0; i < p->vertex_count; ++i) {
        const D3DVECTOR q = at(i);
        const float dx = q.x - c.x, dy = q.y - c.y, dz = q.z - c.z;
        r2 = std::max(r2, dx * dx + dy * dy + dz * dz);
    }
    sphere[0] = c.x;
    sphere[1] = c.y;
    sphere[2] = c.z;
    sphere[3] = std::sqrt(r2);
}

void Model::sphere_from_skin()
{
    std::memset(sphere, 0, sizeof sphere);
    sphere_from_vertices = 0;
    if (skin) {
        sphere[0] = skin->centre.x;
        sphere[1] = skin->centre.y;
        sphere[2] = skin->centre.z;
        sphere[3] = skin->radius;
    }
}

void Model::sphere_from_sprite()
{
    sphere_from_vertices = 0;
    const int16_t* b = sprite->bounds;
    // Widened to int before abs, so that -32768 has a positive counterpart. The larger side on
    // each axis gives a circle about the origin that covers bounds lying off centre: -3, -4, 1, 2
    // gives hx 3, hy 4 and a radius of 5.
    const float hx = float(std::max(std::abs(int(b[0])), std::abs(int(b[2]))));
    const float hy = float(std::max(std::abs(int(b[1])), std::abs(int(b[3]))));
    sphere[0] = sphere[1] = sphere[2] = 0.0f;
    sphere[3] = std::sqrt(hx * hx + hy * hy);
    const float s = sprite->pixel_length;
    const float out[6] = {b[0] * s, b[1] * s, 1.0f, b[2] * s, b[3] * s, 1.0f};
    std::memcpy(box, out, sizeof box);
}

// Returns false only before the plane is made, so a refused text leaves neither sprite nor plane
// behind.
bool Model::read_sprite_text(const uint8_t* data, int32_t size)
{
    Filetxt text;
    if (!text.open_memory(data, size)) {
        return false;
    }
    sprite = SpriteDef::read_sprite(text);
    if (!sprite) {
        return false;
    }
    sprite->load_textures(0);
    uint8_t mirrored = 0;
    int16_t parts = 0;
    const int first = sprite->get_frame(0, 0, 0, &mirrored, &parts);
    plane = new Plane(1, 1);
    // Each part is a quad of 4 vertices and 2 triangles: 3 parts ask for 12 and 6.
    plane->init(4 * parts, 2 * parts, int32_t(sprite->textures.size()), 1);
    const D3DMATRIX identity = matrix_identity();
    // A negative number means there is no frame to show, and nothing is built into the plane.
    if (first >= 0) {
        sprite->build_plane_plain(plane, first, parts, &identity, mirrored, 1.0f);
    }
    plane->set_uv_animation(name, kind);
    plane->create_buffers();
    plane->changed = 0;
    sphere_from_sprite();
    return true;
}

void Model::load(const char* model_path, int16_t model_kind, uint8_t hw, int16_t variant_flags)
{
    // A stepwise load under way is completed, not dropped; if it succeeds, its result is kept and
    // model_path is ignored.
    finish_load();
    if (loaded) {
        return;
    }
    kind = model_kind;
    const PathParts parts = split(model_path);
    std::string file = parts.file;
    int base_level = 0;
    // A path that names a level starts from there: "tank#3.smo" gives 3 - 1 = 2, so levels 1 and 2
    // are passed over and "#4" is the first looked for. A tail such as "#S" reads as 0 and the
    // level is held at 0. The cut leaves "tank" as the stem of the companion files.
    if (const size_t hash = file.find('#'); hash != std::string::npos) {
        base_level = std::max(0, std::atoi(file.c_str() + hash + 1) - 1);
        file.resize(hash);
    }
    std::snprintf(name, sizeof name, "%.32s", file.c_str());
    auto companion = [&](const std::string& tail, const std::string& ext) {
        return parts.folder + file + tail + ext;
    };

    ModelFile main;
    if (!main.open(model_path)) {
        report_failed(model_path);
        return;
    }
    if (kind == kind_sprite) {
        if (!read_sprite_text(main.mem.start, main.mem.bytes)) {
            report_failed(model_path);
            return;
        }
        loaded = 1;
        return;
    }
    if (kind != kind_static && kind != kind_skinned) {
        loaded = 1; // nothing to read
        return;
    }
    const bool skinned = kind == kind_skinned;
    // One plane (and skin) from a file; false, with nothing kept, when the
    // file is refused.
    auto read_plane = [&](Plane& p, Skin* s, Filemem& f, uint8_t permission) {
        return skinned ? p.read_skinned(f, s, permission, 0) == 1 : p.read(f, 0) == 1;
    };
    plane = new Plane(1, 0);
    if (skinned) {
        skin = new Skin;
    }
    if (!read_plane(*plane, skin, main.mem, hw)) {
        // A refused model stays empty.
        delete plane;
        plane = nullptr;
        delete skin;
        skin = nullptr;
        report_failed(model_path);
        return;
    }
    plane->set_uv_animation(name, kind);
    plane->changed = 0;
    if (skinned) {
        dynamic_rule(*plane);
    }
    plane->create_buffers();

    int levels = 0;
    // Level l lives in the file numbered l + 1 and is asked for by bit l - 1 of variant_flags:
    // level 1 is "#2" with bit 0, level 3 is "#4" with bit 2.
    for (int l = 1; l <= Plane::max_lod; ++l) {
        const std::string level_file = companion("#" + std::to_string(l + 1), parts.extension);
        if (l <= base_level || !(variant_flags & (1 << (l - 1))) ||
            !model_file_exists(level_file.c_str())) {
            continue;
        }
        ModelFile lf;
        // The base plane keeps hold of the copy it returns, which is why a failure below goes
        // through release_lod and not delete.
        Plane* lp = plane->copy_as_lod(l, nullptr);
        Skin* ls = skinned ? skin->copy_as_lod(l) : nullptr;
        if (!lf.open(level_file.c_str()) || !read_plane(*lp, ls, lf.mem, hw)) {
            plane->release_lod(l); // a level that does not read is absent
            continue;
        }
        lp->copy_header(*plane);
        lp->changed = 0;
        if (skinned) {
            dynamic_rule(*lp);
        }
        lp->create_buffers();
        ++levels;
    }
    if (skinned) {
        sphere_from_skin();
        skin->set_lod_count(levels);
    } else {
        sphere_from_plane();
    }
    // Uses sphere[3], so it has to follow the sphere calls. levels counts the files that read, not
    // the highest number: with "#2" absent and "#3" read it is 1.
    plane->set_lod_levels(static_cast<int8_t>(levels), detail_radius(sphere[3]));

    const std::string alternate = companion("#S", parts.extension);
    if ((variant_flags & variant_alternate) && model_file_exists(alternate.c_str())) {
        ModelFile af;
        auto* ap = new Plane(1, 1);
        Skin* as = skinned ? new Skin : nullptr;
        if (af.open(alternate.c_str()) && read_plane(*ap, as, af.mem, 0)) {
            // From here plane holds ap and, for a skinned model, skin holds the alternate skin; as
            // is nulled so that the delete further down does not free it.
            plane->set_skinned_plane(ap);
            if (skinned) {
                skin->set_alternate(as);
                as = nullptr;
            }
            ap->copy_header(*plane);
            ap->create_buffers();
            ap->changed = 0;
        } else {
            delete ap;
        }
        delete as;
    }
    // The shadow volume has a fixed extension, whatever the model's own is, and goes through the
    // static reader even for a skinned model.
    const std::string shadow = companion("#V", ".SMO");
    if ((variant_flags & variant_shadow) && model_file_exists(shadow.c_str())) {
        ModelFile sf;
        auto* sp = new Plane(1, 0);
        if (sf.open(shadow.c_str()) && sp->read(sf.mem, 0)) {
            prepare_shadow_volume(*sp, name);
            plane->set_untextured_copy(sp);
        } else {
            delete sp;
        }
    }
    loaded = 1;
}

// The path serves only for the name, cut at '#': "units/tank#2.smo" gives "tank". The geometry
// comes from source.
void Model::load_clone(const char* model_path, int16_t model_kind, const Plane& source)
{
    finish_load();
    if (loaded) {
        return;
    }
    kind = model_kind;
    std::string file = split(model_path).file;
    if (const size_t hash = file.find('#'); hash != std::string::npos) {
        file.resize(hash);
    }
    std::snprintf(name, sizeof name, "%.32s", file.c_str());
    plane = Plane::clone(source, 0);
    if (kind == kind_skinned) {
        sphere_from_skin(); // a clone has no skin of its own: an empty sphere
    } else {
        sphere_from_plane();
    }
    loaded = 1;
}

// The model takes over from and deletes it in free_loaded. If it is loaded already, from is not
// taken and the present plane comes back, so the caller can tell by comparing the two. A null from
// gives a loaded model without a plane.
Plane* Model::create_from_plane(Plane* from, const float* given_sphere)
{
    if (loaded) {
        return plane;
    }
    kind = kind_static;
    name[0] = 0;
    plane = from;
    if (given_sphere) {
        std::memcpy(sphere, given_sphere, sizeof sphere);
    } else {
        sphere_from_plane();
    }
    sphere_from_vertices = 1;
    if (plane) {
        plane->changed = 0;
    }
    loaded = 1;
    return plane;
}

// ---- the stepwise load

void Model::start_load(const char* model_path, int16_t model_kind, uint8_t hw,
                       int16_t variant_flags)
{
    if (loaded) {
        return;
    }
    cancel_load();
    kind = model_kind;
    hw_skinning = hw;
    variants = variant_flags;
    std::snprintf(path, sizeof path, "%s", model_path ? model_path : "");
    std::snprintf(name, sizeof name, "%.32s", split(path).file.c_str());
    // Only the main file is opened as checked; the companions may be absent.
    files[0] = start_read(path, true);
    // Below 60 the state is 10 x level + step, where step 1 waits for the file, 2 parses, 3 makes
    // the buffers and 9 moves on: 23 makes the buffers of level 2. 61 and 62 handle the alternate,
    // 69, 71 and 72 the shadow volume and the finish, and 0 is idle.
    loading_state = 1;
}

const char* Model::level_path(int level, char* out, int size) const
{
    const PathParts parts = split(path);
    std::snprintf(out, size_t(size), "%s%s#%d%s", parts.folder.c_str(), name, level + 1,
                  parts.extension.c_str());
    return out;
}

void Model::open_level_file(int level)
{
    char p[path_size + 8];
    files[level] = start_read(level_path(level, p, int(sizeof p)), false);
}

Plane* Model::level_plane(int level) const
{
    if (!building_plane) {
        return nullptr;
    }
    return level == 0 ? building_plane : building_plane->lod_planes[level - 1];
}

// Does one piece of work and returns. While a file is still being read the state does not change,
// so the caller simply calls again until loading_state is 0.
void Model::load_step()
{
    if (!loading_state) {
        return;
    }
    if (kind == kind_sprite) {
        AsyncFile* f = files[0];
        if (!finished(f)) {
            return;
        }
        const bool ok = read_fine(f) && read_sprite_text(f->buffer, f->bytes_read) && sprite;
        if (ok) {
            loaded = 1;
        }
        end_load(ok);
        return;
    }
    if (kind != kind_static && kind != kind_skinned) {
        loaded = 1;
        end_load(true);
        return;
    }
    const int s = loading_state;
    // Level numbers have to stay at 5 or below, since states from 60 up belong to the companions.
    if (s < 60) {
        step_level(s / 10, s % 10);
    } else if (s == 61 || s == 62) {
        step_alternate();
    } else {
        step_shadow();
    }
}

void Model::step_level(int level, int step)
{
    const auto next_level = [&] { loading_state = static_cast<uint8_t>(10 * level + 9); };
    // Only the base level is essential: its failure ends the load, while a failed higher level is
    // dropped and the next one tried.
    const auto failed = [&] {
        if (level == 0) {
            end_load(false);
        } else {
            if (building_plane) {
                building_plane->release_lod(level);
            }
            next_level();
        }
    };
    switch (step) {
    case 1: {
        AsyncFile* f = files[level];
        // Without a file the level was not asked for in case 9, so it is passed over.
        if (!f) {
            next_level();
            return;
        }
        if (!finished(f)) {
            return;
        }
        if (!read_fine(f)) {
            failed();
            return;
        }
        if (level == 0) {
            building_plane = new Plane(1, 0);
            if (kind == kind_skinned) {
                building_skin = new Skin;
            }
        } else {
            building_plane->copy_as_lod(level, nullptr);
            if (kind == kind_skinned) {
                building_skin->copy_as_lod(level);
            }
        }
        // One read state serves all levels: it is allocated and cleared at the first, then reset
        // before each file.
        if (kind == kind_skinned) {
            if (!skinned_state) {
                skinned_state = new PlaneSkinnedReadState;
                Plane::clear_skinned_read_state(*skinned_state);
            }
            Plane::reset_skinned_read_state(*skinned_state);
        } else {
            if (!static_state) {
                static_state = new PlaneReadState;
                Plane::clear_read_state(*static_state);
            }
            Plane::reset_read_state(*static_state);
        }
        loading_state = static_cast<uint8_t>(10 * level + 2);
        step_level_read(level, true);
        return;
    }
    case 2:
        step_level_read(level, false);
        return;
    case 3:
        // A step of its own, so that making the buffers does not add to the time of the last
        // parsing step.
        if (Plane* p = level_plane(level)) {
            p->create_buffers();
        }
        next_level();
        return;
    case 9:
        // With state 9 and bit 0 set, "#2" is opened and the state becomes 11. With the bit clear
        // the state becomes 11 as well, and case 1 finds no file and goes on to 19.
        if ((variants & variant_levels) && level < Plane::max_lod) {
            ++level;
            if (variants & (1 << (level - 1))) {
                open_level_file(level);
            }
            loading_state = static_cast<uint8_t>(10 * level + 1);
            return;
        }
        step_main_done();
        return;
    default:
        end_load(false);
    }
}

// Parses one slice. A result of -1 means more to come and leaves the state as it is, so the next
// load_step lands here again; 0 means refused, and other values mean done.
void Model::step_level_read(int level, bool first)
{
    AsyncFile* f = files[level];
    Plane* target = level_plane(level);
    Skin* target_skin = nullptr;
    if (kind == kind_skinned) {
        target_skin = level == 0 ? building_skin : building_skin->lod(level);
    }
    // On a later call, a reader whose state stands at its start or at done is not run again; the
    // result it stored is taken instead.
    const bool going =
        !first &&
        (kind == kind_skinned ? skinned_state->phase != PlaneSkinnedReadState::phase_done &&
                                    skinned_state->phase != PlaneSkinnedReadState::phase_start
                              : static_state->step != PlaneReadState::step_start);
    int result = 0;
    if (first || going) {
        // mem is new on each call, so the saved resume position carries the progress from slice to
        // slice. The buffer belongs to the file, which stays open until end_load.
        Filemem mem;
        mem.attach_memory(f->buffer, f->bytes_read, 0, 0);
        std::snprintf(mem.path, sizeof mem.path, "%s", f->path);
        const int32_t resume =
            kind == kind_skinned ? skinned_state->resume_position : static_state->resume_position;
        if (!first) {
            mem.seek(resume, 0);
        }
        result = kind == kind_skinned
                     ? target->read_skinned_step(mem, target_skin, *skinned_state, hw_skinning, 1)
                     : target->read_step(mem, *static_state, 1);
    } else {
        result = kind == kind_skinned ? skinned_state->result : static_state->result;
    }
    if (result == -1) {
        return;
    }
    if (result == 0) {
        if (level == 0) {
            end_load(false);
        } else {
            building_plane->release_lod(level);
            loading_state = static_cast<uint8_t>(10 * level + 9);
        }
        return;
    }
    target->changed = 0;
    if (kind == kind_skinned) {
        dynamic_rule(*target);
    }
    if (level > 0) {
        target->copy_header(*building_plane);
    }
    loading_state = static_cast<uint8_t>(10 * level + 3);
}

// From here plane and building_plane are the same object, and so are the two skins, while loaded
// stays 0 until state 72. cancel_load and end_load compare these pointers so that nothing is
// deleted twice.
void Model::step_main_done()
{
    plane = building_plane;
    if (kind == kind_skinned) {
        skin = building_skin;
        sphere_from_skin();
    } else {
        sphere_from_plane();
    }
    const int levels = lod_planes_held(*plane);
    plane->set_lod_levels(static_cast<int8_t>(levels), detail_radius(sphere[3]));
    if (kind == kind_skinned) {
        skin->set_lod_count(levels);
    }
    if (variants & variant_alternate) {
        const PathParts parts = split(path);
        const std::string p = parts.folder + name + "#S" + parts.extension;
        alternate_file = start_read(p.c_str(), false);
        loading_state = 61;
    } else {
        loading_state = 69;
    }
}

void Model::step_alternate()
{
    if (loading_state == 62) {
        if (Plane* ap = plane->skinned_plane()) {
            ap->create_buffers();
            if (kind == kind_skinned) {
                ap->changed = 0;
            }
        }
        loading_state = 69;
        return;
    }
    // An absent or unreadable alternate does not fail the load, which goes on at 69 without it.
    // Only a file still being read makes this step wait.
    if (!alternate_file || (finished(alternate_file) && !read_fine(alternate_file))) {
        loading_state = 69;
        return;
    }
    if (!finished(alternate_file)) {
        return;
    }
    Filemem mem;
    mem.attach_memory(alternate_file->buffer, alternate_file->bytes_read, 0, 0);
    std::snprintf(mem.path, sizeof mem.path, "%s", alternate_file->path);
    auto* ap = new Plane(1, 1);
    Skin* as = kind == kind_skinned ? new Skin : nullptr;
    const bool ok = as ? ap->read_skinned(mem, as, 0, 1) == 1 : ap->read(mem, 1) == 1;
    if (!ok) {
        delete ap;
        delete as;
        loading_state = 69;
        return;
    }
    plane->set_skinned_plane(ap);
    if (as) {
        skin->set_alternate(as);
        dynamic_rule(*ap);
    }
    ap->copy_header(*plane);
    loading_state = 62;
}

// 69 opens the file, 71 waits for it and reads it, 72 completes the load. Without the shadow flag
// 71 finds a null file, for which read_fine is false, and passes on to 72.
void Model::step_shadow()
{
    if (loading_state == 69) {
        if (variants & variant_shadow) {
            const PathParts parts = split(path);
            const std::string p = parts.folder + name + "#V.SMO";
            shadow_file = start_read(p.c_str(), false);
        }
        loading_state = 71;
        return;
    }
    if (loading_state == 71) {
        if (shadow_file && !finished(shadow_file)) {
            return;
        }
        if (read_fine(shadow_file)) {
            Filemem mem;
            mem.attach_memory(shadow_file->buffer, shadow_file->bytes_read, 0, 0);
            auto* sp = new Plane(1, 0);
            if (sp->read(mem, 1)) {
                prepare_shadow_volume(*sp, name);
                plane->set_untextured_copy(sp);
            } else {
                delete sp;
            }
        }
        loading_state = 72;
        return;
    }
    plane->set_uv_animation(name, kind);
    building_plane = nullptr;
    building_skin = nullptr;
    loaded = 1;
    end_load(true);
}

// Common cleanup for success, failure and cancelling; a successful caller sets loaded beforehand.
// The building objects are deleted only when plane and skin have not taken them over.
// loading_state goes to 0 last, which also ends the loop in finish_load.
void Model::end_load(bool)
{
    if (static_state) {
        Plane::free_read_buffers(*static_state);
        delete static_state;
        static_state = nullptr;
    }
    if (skinned_state) {
        Plane::free_skinned_read_buffers(*skinned_state);
        delete skinned_state;
        skinned_state = nullptr;
    }
    if (building_skin != skin) {
        delete building_skin;
    }
    building_skin = nullptr;
    if (building_plane != plane) {
        delete building_plane;
    }
    building_plane = nullptr;
    for (AsyncFile*& f : files) {
        close_file(f);
    }
    close_file(alternate_file);
    close_file(shadow_file);
    loading_state = 0;
}

void Model::cancel_load()
{
    if (!loading_state) {
        return;
    }
    // After step_main_done skin and plane already point at the objects deleted here, so they are
    // nulled first and do not dangle. end_load then finds both building pointers null and frees
    // only the read states and files.
    if (building_skin == skin) {
        skin = nullptr;
    }
    delete building_skin;
    building_skin = nullptr;
    if (building_plane) {
        if (building_plane == plane) {
            plane = nullptr;
        }
        building_plane->release();
        delete building_plane;
        building_plane = nullptr;
    }
    end_load(false);
}

// ---- bone trees

int Model::read_bone_tree_file(const char* bone_path)
{
    // Tested first because opening an absent plain file is fatal, while a model may do without a
    // bone file.
    if (!model_file_exists(bone_path)) {
        return 0;
    }
    ModelFile f;
    if (!f.open(bone_path)) {
        return 0;
    }
    return read_bone_tree(f.mem);
}

// The former tree is gone before the read starts, so a refused file leaves the model with none.
int Model::read_bone_tree(Filemem& file)
{
    delete bone_tree;
    bone_tree = new BoneTree;
    const int result = bone_tree->read(file);
    if (!result) {
        delete bone_tree; // a refused file gives no tree
        bone_tree = nullptr;
    }
    return result;
}

// Needs a plane with exactly as many frames as the tree has bones; otherwise it returns 0 and
// keeps the present tree. tree must not be the model's own, which is deleted before the copy.
int Model::copy_bone_tree(const BoneTree& tree)
{
    if (!plane || plane->frame_count != tree.count) {
        return 0;
    }
    delete bone_tree;
    bone_tree = new BoneTree;
    bone_tree->copy_from(tree);
    return 1;
}

// Turns parent indices into frame pointers. The flag is set even when there was nothing to link,
// so plane and tree have to be in place before the first call.
int Model::link_bones()
{
    if (bones_linked) {
        return 1;
    }
    if (bone_tree && plane && plane->frames) {
        // Bones beyond the plane's frames have no frame to link.
        const int32_t n = std::min<int32_t>(bone_tree->count, plane->frame_count);
        for (int32_t i = 0; i < n; ++i) {
            const int32_t parent = bone_tree->parent(i);
            // With 5 bones and 3 frames, bones 0 to 2 are linked; one whose parent is negative or
            // is bone 4 becomes a root.
            plane->frames[i].set_parent(parent >= 0 && parent < n ? &plane->frames[parent]
                                                                  : nullptr);
        }
    }
    bones_linked = 1;
    return 1;
}
