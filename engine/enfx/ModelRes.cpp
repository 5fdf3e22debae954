/*
 * Keeps model slots in one vector, numbered from 1, with two sorted lists of slot numbers beside
 * it that serve the look-ups by name and by kind, file and folder. A slot is loaded in one of two
 * ways: acquire finishes the load before it returns, while add_ref only marks the slot and
 * load_step then carries it through its states, call by call. Both take the animation first, then
 * the definition, the texture effect and last the morphs. release undoes this when the last
 * reference goes, and cancel does so for a load still under way.
 */
#include "enfx/ModelRes.h"

#include "enfx/AnimGrp.h"
#include "enfx/AnimRes.h"
#include "enfx/ResWait.h"
#include "enfx/RowText.h"
#include "enfx/TexEffect.h"

#include "en/Input.h"
#include "en/services/EffectServices.h"
#include "en/services/SoundServices.h"
#include "en3d/ActorDef.h"
#include "en3d/AnimDef.h"
#include "en3d/Model.h"
#include "en3d/Morph.h"
#include "en3d/Plane.h"
#include "en3d/TextureMgr.h"
#include "ilib/ErrorHandler.h"
#include "ilib/Gameset.h"
#include "ilib/Misc.h"

#include <algorithm>

ModelRes model_res;

// Defined here because unique_ptr needs the complete Morph to destroy it, and the header only
// declares that class.
ModelMorph::ModelMorph() = default;
ModelMorph::~ModelMorph() = default;
ModelMorph::ModelMorph(ModelMorph&&) noexcept = default;
ModelMorph& ModelMorph::operator=(ModelMorph&&) noexcept = default;

// The same holds for ActorDef, which a slot owns.
ModelSlot::ModelSlot() = default;
ModelSlot::~ModelSlot() = default;

namespace {

int32_t texture_effect_named(const char* file)
{
    return texture_effect_res.find(file);
}

void system_refresh()
{
    input.poll();
    sound_services().music_update();
}

int nocase(const std::string& a, const std::string& b)
{
    return Misc::compare_nocase(a.c_str(), b.c_str());
}

// The file index's order: kind, file name, folder.
int file_order(const ModelSlot& s, char kind, const std::string& file, const std::string& folder)
{
    // The kind is compared exactly, as an unsigned byte, so the order does not depend on whether
    // char is signed; file and folder ignore case. Sorting and searching by_file_ both go through
    // this function and so stay in step.
    if (s.kind != kind) {
        return static_cast<unsigned char>(s.kind) < static_cast<unsigned char>(kind) ? -1 : 1;
    }
    const int c = nocase(s.file, file);
    return c ? c : nocase(s.folder, folder);
}

} // namespace

// Both hooks can be replaced. effect_by_name may be null, and new slots then get effect 0, but
// refresh is called unchecked and must point to a function.
void (*ModelRes::refresh)() = system_refresh;
int32_t (*ModelRes::effect_by_name)(const char*) = texture_effect_named;

ModelRes::ModelRes() = default;
ModelRes::~ModelRes()
{
    free();
}

void ModelRes::init()
{
    free();
    load_morph_names();
    load_table();
    loaded_ = 1;
}

// Drops every slot whatever its reference count, so slot numbers and ModelSlot pointers handed out
// earlier no longer hold.
void ModelRes::free()
{
    slots_.clear(); // definitions and morphs go with their slots
    by_name_.clear();
    by_file_.clear();
    morph_names_.clear();
    loaded_ = 0;
}

// Builds a list that is sorted without regard to case and holds each name once. add_morphs
// searches it by halves and depends on that order.
void ModelRes::load_morph_names()
{
    Db* db = gameset.get_table("MORPH");
    const int32_t n = db ? db->row_count() : 0;
    for (int32_t i = 1; i <= n; ++i) {
        const std::string name = row_text::field(db->row(i), db->row_size(), 0, 32);
        // Quick way out when the row repeats the name that sorts last; the search below catches
        // the other repeats.
        if (!morph_names_.empty() && nocase(morph_names_.back(), name) == 0) {
            continue;
        }
        const auto at = std::lower_bound(
            morph_names_.begin(), morph_names_.end(), name,
            [](const std::string& a, const std::string& b) { return nocase(a, b) < 0; });
        if (at == morph_names_.end() || nocase(*at, name) != 0) {
            morph_names_.insert(at, name);
        }
    }
}

void ModelRes::load_table()
{
    Db* db = gameset.get_table("MODEL");
    int32_t n = db ? db->row_count() : 0;
    if (n > max_slots) {
        error_handler.error_box("Error Loading %s: %d rows, at most %d.", "MODEL", n, max_slots);
        n = max_slots;
    }
    // Rows count from 1, and the row number becomes the slot number. A row holds the name at 0,
    // the file at 32, the kind at 64 and, for kind 'A', the group's name at 65. The folder stays
    // empty for these slots.
    for (int32_t i = 1; i <= n; ++i) {
        const char* r = db->row(i);
        const int32_t w = db->row_size();
        auto s = std::make_unique<ModelSlot>();
        s->number = static_cast<uint16_t>(i);
        s->name = row_text::field(r, w, 0, 32);
        s->file = row_text::field(r, w, 32, 32);
        const std::string kind = row_text::field(r, w, 64, 1);
        s->kind = kind.empty() ? ' ' : kind[0];
        if (s->kind == 'A') {
            s->group =
                static_cast<int16_t>(anim_res.find_name(row_text::field(r, w, 65, 32).c_str()));
        }
        slots_.push_back(std::move(s));
        by_name_.push_back(static_cast<uint16_t>(i));
        by_file_.push_back(static_cast<uint16_t>(i));
    }
    // Stable, so rows with equal names stay in table order and find_index, which takes the first
    // match, answers the lowest number.
    std::stable_sort(by_name_.begin(), by_name_.end(), [&](uint16_t a, uint16_t b) {
        return nocase(slots_[a - 1u]->name, slots_[b - 1u]->name) < 0;
    });
    std::stable_sort(by_file_.begin(), by_file_.end(), [&](uint16_t a, uint16_t b) {
        const ModelSlot& y = *slots_[b - 1u];
        return file_order(*slots_[a - 1u], y.kind, y.file, y.folder) < 0;
    });
}

// Slots are held by pointer, so the result stays valid while further models are registered, until
// free.
ModelSlot* ModelRes::get(int32_t slot)
{
    if (slot < 1 || slot > count()) {
        return nullptr;
    }
    return slots_[size_t(slot - 1)].get();
}

int32_t ModelRes::find_index(const char* name) const
{
    const std::string key = name ? name : "";
    const auto at = std::lower_bound(
        by_name_.begin(), by_name_.end(), key,
        [&](uint16_t n, const std::string& k) { return nocase(slots_[n - 1u]->name, k) < 0; });
    if (at == by_name_.end() || nocase(slots_[*at - 1u]->name, key) != 0) {
        return 0;
    }
    return *at;
}

int32_t ModelRes::find_file(char kind, const char* file, const char* folder) const
{
    const std::string f = file ? file : "", d = folder ? folder : "";
    // The 0 is only a placeholder for the searched value; the comparison uses the captured kind,
    // file and folder.
    const auto at = std::lower_bound(by_file_.begin(), by_file_.end(), 0, [&](uint16_t n, int) {
        return file_order(*slots_[n - 1u], kind, f, d) < 0;
    });
    if (at == by_file_.end() || file_order(*slots_[*at - 1u], kind, f, d) != 0) {
        return 0;
    }
    return *at;
}

// Inserts behind equal keys, as the stable sorts in load_table would, so an older slot with the
// same name is still the one found. The slot must already be in slots_.
void ModelRes::insert_indexes(int32_t number)
{
    const ModelSlot& s = *slots_[size_t(number - 1)];
    const auto n = std::upper_bound(by_name_.begin(), by_name_.end(), 0, [&](int, uint16_t x) {
        return nocase(s.name, slots_[x - 1u]->name) < 0;
    });
    by_name_.insert(n, static_cast<uint16_t>(number));
    const auto f = std::upper_bound(by_file_.begin(), by_file_.end(), 0, [&](int, uint16_t x) {
        return file_order(*slots_[x - 1u], s.kind, s.file, s.folder) > 0;
    });
    by_file_.insert(f, static_cast<uint16_t>(number));
}

// Splits the path and moves its folder part to dir. With folder "M\" and path "TANKS\T1.AM1", dir
// becomes "M\TANKS\", file "T1" and kind 'A', and the slot's name is "M\TANKS\T1".
int32_t ModelRes::register_model(const char* folder, const char* path, int16_t group)
{
    std::string file = path ? path : "";
    std::string dir = folder ? folder : "";
    const size_t slash = file.find_last_of('\\');
    if (slash != std::string::npos) {
        dir += file.substr(0, slash + 1);
        file.erase(0, slash + 1);
    }
    char kind = 'S';
    // Searched after the folder part is cut off, so a dot in a folder name does no harm. Other
    // extensions, or none, give kind 'S'.
    const size_t dot = file.find('.');
    if (dot != std::string::npos) {
        const std::string ext = file.substr(dot);
        if (Misc::compare_nocase(ext.c_str(), ".AM1") == 0) {
            kind = 'A';
        } else if (Misc::compare_nocase(ext.c_str(), ".SPR") == 0) {
            kind = 'B';
        }
        file.resize(dot);
    }
    // Comes before the test for a full table, so known models are still found then. An existing
    // slot keeps its own group; the one passed in is not used.
    if (const int32_t found = find_file(kind, file.c_str(), dir.c_str())) {
        return found;
    }
    if (count() >= max_slots) {
        error_handler.error_box("The model table is full; %s%s is not loaded.", dir.c_str(),
                                file.c_str());
        return 0;
    }
    auto s = std::make_unique<ModelSlot>();
    s->name = dir + file;
    s->file = file;
    s->folder = dir;
    s->kind = kind;
    s->group = group;
    s->number = static_cast<uint16_t>(count() + 1);
    s->effect = effect_by_name ? effect_by_name(file.c_str()) : 0;
    add_morphs(*s);
    slots_.push_back(std::move(s));
    insert_indexes(count());
    return count();
}

void ModelRes::add_morphs(ModelSlot& s)
{
    // Spares models without morphs the pass over the whole table.
    const bool listed = std::binary_search(
        morph_names_.begin(), morph_names_.end(), s.file,
        [](const std::string& a, const std::string& b) { return nocase(a, b) < 0; });
    if (!listed) {
        return;
    }
    Db* db = gameset.get_table("MORPH");
    const int32_t n = db ? db->row_count() : 0;
    for (int32_t i = 1; i <= n; ++i) {
        const char* r = db->row(i);
        const int32_t w = db->row_size();
        if (nocase(row_text::field(r, w, 0, 32), s.file) != 0) {
            continue;
        }
        // One entry per matching row, in table order. Only the names are copied here; load_morphs
        // makes the Morph objects.
        ModelMorph m;
        row_text::copy(m.file, sizeof m.file, row_text::field(r, w, 32, 32));
        row_text::copy(m.second, sizeof m.second, row_text::field(r, w, 64, 32));
        row_text::copy(m.anim, sizeof m.anim, row_text::field(r, w, 96, 32));
        s.morphs.push_back(std::move(m));
    }
}

void ModelRes::set_slot_info(int32_t slot, uint8_t own_group, uint8_t use_entry, int16_t anim_entry,
                             int32_t extra)
{
    ModelSlot* s = get(slot);
    if (!s) {
        return;
    }
    // The first call settles the flags and extra for good; later calls change only anim_entry.
    if (!s->info_set) {
        s->info_set = 1;
        s->own_group = own_group;
        s->use_entry = use_entry;
        s->extra = extra;
    }
    s->anim_entry = anim_entry;
}

namespace {

// Sprites never use a group, even when the slot has a group number.
AnimGrp* group_of(const ModelSlot& s)
{
    return s.kind != 'B' && s.group ? anim_res.group(s.group) : nullptr;
}

// The group's first member supplies the animation the model is loaded with; an empty group gives
// none.
AnimDef* first_member_anim(AnimGrp* g)
{
    if (!g || g->members.empty()) {
        return nullptr;
    }
    const AnimEntry* e = anim_res.get_slot(g->members.front().entry);
    return e ? e->def.get() : nullptr;
}

AnimDef* entry_anim(int32_t entry)
{
    const AnimEntry* e = anim_res.get_slot(entry);
    return e ? e->def.get() : nullptr;
}

} // namespace

void ModelRes::apply_texture_effect(ModelSlot& s)
{
    // Needs the loaded plane, so both loading ways call this only after the definition is loaded.
    if (!s.effect || !s.def || !s.def->model || !s.def->model->plane) {
        return;
    }
    const TextureEffect* e = effect_services().texture_effect(static_cast<uint32_t>(s.effect));
    if (!e) {
        return;
    }
    Plane& pl = *s.def->model->plane;
    for (int32_t m = pl.material_count; m >= 1; --m) {
        int slot = -1;
        // Materials are numbered from 1 in the effect, and the first variant naming this one wins.
        // Materials without a variant stay unchanged.
        for (int j = 0; j < texture_effect_variant_count; ++j) {
            if (e->variants[j].material == m) {
                slot = j;
                break;
            }
        }
        if (slot < 0) {
            continue;
        }
        const TextureEffectVariant& v = e->variants[slot];
        PlaneMaterial& mat = pl.materials[m - 1];
        const int stages =
            v.stage_count < texture_effect_stage_count ? v.stage_count : texture_effect_stage_count;
        for (int k = stages; k >= 1; --k) {
            // The reference from load is given back at once, which relies on the material keeping
            // the texture.
            Texture* t = texture_mgr.load(v.textures[k - 1], TextureMgr::load_plain, 0, 0);
            mat.set_texture(k - 1, t);
            texture_mgr.release(t);
        }
        mat.options |= 0x100;
        // Packs the variant's index from bit 16 up and the effect number into the low 16 bits:
        // variant 2 of effect 5 gives 0x1020005.
        mat.shading_kind = 0x1000000 | (slot << 16) | (s.effect & 0xFFFF);
    }
}

void ModelRes::load_morphs(ModelSlot& s)
{
    const std::string anim_folder = s.folder + "ANIM\\";
    for (ModelMorph& m : s.morphs) {
        m.morph = std::make_unique<Morph>();
        // The morph is loaded before its animation, whose load takes the morph as an argument. An
        // empty animation name leaves the morph without one.
        m.morph->load(m.file, s.folder.c_str(), m.second, nullptr);
        if (m.anim[0]) {
            m.morph->animation = new MorphAnim;
            m.morph->animation->load(anim_folder.c_str(), m.anim, *m.morph);
        }
    }
}

void ModelRes::delete_morphs(ModelSlot& s)
{
    for (ModelMorph& m : s.morphs) {
        m.morph.reset(); // a morph owns its animation
    }
}

// Must take the same branch as the code that took the reference, so the slot's own_group,
// use_entry and group have to be unchanged since then.
void ModelRes::release_animation(ModelSlot& s)
{
    if (s.entry_path()) {
        if (s.anim_entry) {
            anim_res.release(s.anim_entry);
        }
    } else if (AnimGrp* g = group_of(s)) {
        g->release();
    }
}

// Loads nothing itself: the first reference sets the state to wanted, and load_step must then be
// called until is_idle.
int32_t ModelRes::add_ref(int32_t slot)
{
    ModelSlot* s = get(slot);
    if (!s) {
        return 0;
    }
    if (++s->refs == 1) {
        s->state = ModelSlot::wanted;
    }
    return s->refs;
}

// Idle means that no load is under way, not that the model is there. A bad slot number counts as
// idle too, so a caller waiting on it does not wait forever.
bool ModelRes::is_idle(int32_t slot)
{
    const ModelSlot* s = get(slot);
    return !s || s->state == ModelSlot::idle;
}

// Handles one state per call, so a load is spread over at least four calls: take the animation,
// start the model, finish it, load the morphs.
void ModelRes::load_step(int32_t slot)
{
    ModelSlot* s = get(slot);
    if (!s) {
        return;
    }
    const char* file = s->file.c_str();
    switch (s->state) {
    case ModelSlot::wanted:
        if (s->def) {
            s->state = ModelSlot::idle;
            return;
        }
        s->def = std::make_unique<ActorDef>();
        if (s->entry_path()) {
            anim_res.add_ref(s->anim_entry);
        } else if (AnimGrp* g = group_of(*s)) {
            g->add_ref();
        }
        s->state = ModelSlot::anim_loading;
        return;
    case ModelSlot::anim_loading:
        if (s->entry_path()) {
            anim_res.load_step(s->anim_entry);
            // The state is left as it is, so the next call asks again; the group branch below does
            // the same.
            if (!anim_res.is_idle(s->anim_entry)) {
                return;
            }
            // The animation has finished loading here, so its definition can be passed on to the
            // model's load.
            s->def->start_load(s->folder.c_str(), file, 0, file, entry_anim(s->anim_entry),
                               s->extra);
        } else if (s->kind == 'B') {
            s->def->start_load(s->folder.c_str(), file, 0, ".SPR", nullptr, s->extra);
        } else if (AnimGrp* g = group_of(*s)) {
            g->load_step();
            if (!g->is_ready()) {
                return;
            }
            s->def->start_load(s->folder.c_str(), file, 0, file, first_member_anim(g), s->extra);
        } else {
            s->def->start_load(s->folder.c_str(), file, 0, nullptr, nullptr, s->extra);
        }
        s->state = ModelSlot::model_loading;
        return;
    case ModelSlot::model_loading:
        s->def->load_step();
        if (s->def->load_done()) {
            apply_texture_effect(*s);
            s->state = ModelSlot::morphs_loading;
        }
        return;
    case ModelSlot::morphs_loading:
        load_morphs(*s);
        s->state = ModelSlot::idle;
        return;
    default:
        return;
    }
}

int32_t ModelRes::acquire(int32_t slot)
{
    ModelSlot* s = get(slot);
    if (!s) {
        return 0;
    }
    const std::string what = s->folder + s->file;
    // A load begun through add_ref is driven to its end here rather than started a second time.
    if (!res_wait::until_idle([&] { return s->state == ModelSlot::idle; }, [&] { load_step(slot); },
                              what.c_str())) {
        // The slot stays empty for this holder.
        cancel(slot);
        return ++s->refs;
    }
    // Only the first holder of an empty slot goes on to load. After add_ref and a finished wait,
    // refs goes from 1 to 2 and the call ends here.
    if (++s->refs != 1 || s->def) {
        return s->refs;
    }
    s->def = std::make_unique<ActorDef>();
    const char* file = s->file.c_str();
    const char* folder = s->folder.c_str();
    if (s->entry_path()) {
        // The animation has to be in memory first, since the model's load is given its definition.
        anim_res.acquire(s->anim_entry);
        refresh();
        s->def->load(folder, file, 0, file, entry_anim(s->anim_entry), s->extra);
    } else if (s->kind == 'B') {
        s->def->load(folder, file, 0, ".SPR", nullptr, s->extra);
    } else if (AnimGrp* g = group_of(*s)) {
        g->acquire();
        refresh();
        s->def->load(folder, file, 0, file, first_member_anim(g), s->extra);
    } else {
        s->def->load(folder, file, 0, nullptr, nullptr, s->extra);
    }
    refresh();
    apply_texture_effect(*s);
    refresh();
    load_morphs(*s);
    refresh();
    return s->refs;
}

void ModelRes::cancel(int32_t slot)
{
    ModelSlot* s = get(slot);
    if (!s || s->state == ModelSlot::idle) {
        return;
    }
    delete_morphs(*s);
    if (s->def) {
        s->def->cancel_load();
    }
    // Relies on the order of the enum: the animation's reference is taken on leaving wanted, so
    // only later states have one to give back.
    if (s->state > ModelSlot::wanted) {
        release_animation(*s);
        s->def.reset();
    }
    s->state = ModelSlot::idle;
}

int32_t ModelRes::release(int32_t slot)
{
    ModelSlot* s = get(slot);
    if (!s || s->refs <= 0) {
        return 0;
    }
    if (--s->refs == 0) {
        if (s->state == ModelSlot::idle) {
            // A definition here means the animation's reference is still held. After a cancelled
            // load there is none and cancel has already given the reference back, so it is not
            // released twice.
            if (s->def) {
                s->def.reset();
                release_animation(*s);
            }
            delete_morphs(*s);
        } else {
            // The last holder left during the load, so the unfinished parts are dropped instead.
            cancel(slot);
        }
    }
    return s->refs;
}
