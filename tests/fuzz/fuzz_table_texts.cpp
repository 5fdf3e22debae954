// The keyword-text tables of the firms, units, unit models, model sets,
// clothes, behaviour statements and light times: the input's
// first byte picks the table, the next part is one text member, parsed as
// the cache build parses it, cached and read back; the rest is read as a
// cache of that table.
#include "FuzzSupport.h"

#include "ilib/ArchiveBytes.h"

#include "tables/DyeTables.h"
#include "tables/FirmDefTables.h"
#include "tables/UnitModelTables.h"
#include "units/UnitTables.h"

#include <filesystem>
#include <memory>
#include <string>

namespace {

// The remainder maps every byte to a table. There is no case 4, so a pick of 4 or 13 (13 % 9 = 4)
// reaches the default and makes the unit table.
std::unique_ptr<ObjectResText> make(uint8_t pick)
{
    switch (pick % 9) {
    case 0:
        return std::make_unique<LightTimeRes>();
    case 1:
        return std::make_unique<BoneScaleRes>();
    case 2:
        return std::make_unique<ModelTextureRes>();
    case 3:
        return std::make_unique<FirmRes>();
    case 5:
        return std::make_unique<UnitModelRes>();
    case 6:
        return std::make_unique<UnitModelSetRes>();
    case 7:
        return std::make_unique<UnitClothesRes>();
    case 8:
        return std::make_unique<BehaviourStatementRes>();
    default:
        return std::make_unique<UnitRes>();
    }
}

// The unit table's type and class rows its texts link to: "HUMAN" and
// "GUEST", "CLERK"; the clothes types "CASUAL" and "STAFF".
void unit_links(ObjectResText& t)
{
    // Appends one record that carries just a name, written through the header at the record's
    // start. A name longer than the field would be cut by snprintf.
    auto add = [](ObjectRes& table, const char* name) {
        table.loaded = 1;
        auto* head = reinterpret_cast<RecordHeader*>(table.append(nullptr, 0, 0));
        std::snprintf(head->name, sizeof head->name, "%s", name);
    };
    // The table's real type decides which rows are added; tables other than clothes and units are
    // left as they are. open() runs before the linked tables are used through their pointers.
    if (auto* clothes = dynamic_cast<UnitClothesRes*>(&t)) {
        clothes->open();
        add(*clothes->unit_clothes_type, "CASUAL");
        add(*clothes->unit_clothes_type, "STAFF");
        return;
    }
    auto* units = dynamic_cast<UnitRes*>(&t);
    if (!units)
        return;
    units->open();
    add(*units->unit_class, "HUMAN");
    add(*units->unit_type, "GUEST");
    add(*units->unit_type, "CLERK");
}

// Whatever was read is looked at.
void walk(ObjectResText& t)
{
    // Record numbers start at 1, so count itself is a valid number. Each cast below picks out the
    // reads that suit one kind of table, and the others are passed over.
    for (int32_t n = 1; n <= t.count; ++n) {
        uint8_t r, g, b;
        if (dynamic_cast<LightTimeRes*>(&t))
            for (int32_t m = 0; m < 1440; m += 7)
                LightTimeZone::colour_at(n, m, &r, &g, &b);
        if (auto* bones = dynamic_cast<BoneScaleRes*>(&t)) {
            BoneScaleEntry e;
            // The body is empty on purpose: bone_entry fills e and ends the loop by returning
            // false at the first index it refuses.
            for (int32_t i = 0; bones->bone_entry(n, i, &e); ++i) {
            }
        }
        // An empty texture name comes back as none.
        if (auto* m = dynamic_cast<ModelTextureRes*>(&t))
            for (int k = 0; k < 4; ++k)
                if (const char* const* names = m->texture_names(n, k))
                    for (int32_t i = 0; i < m->row(n)->materials[k].texture_count; ++i)
                        if (names[i])
                            (void)std::strlen(names[i]);
        if (auto* u = dynamic_cast<UnitRes*>(&t)) {
            (void)std::strlen(u->description_of(n));
            (void)std::strlen(u->emitter_name_of(n));
            // A unit may have no type row, so the search by type and gender runs only when one is
            // found. It uses the unit's own gender, as a real look-up would.
            if (const UnitTypeRow* type = u->type_of(n))
                (void)u->find_row_of_type_and_gender(type->head.number, u->row(n)->gender);
            (void)u->random_row_of_type(u->row(n)->unit_type);
        }
        if (auto* m = dynamic_cast<UnitModelRes*>(&t))
            for (int32_t i = 0; i < m->model_count(n); ++i) {
                // An empty name comes back as none.
                if (const char* name = m->model_name(n, i))
                    (void)std::strlen(name);
                (void)m->model_is_user(n, i);
            }
        if (auto* s = dynamic_cast<UnitModelSetRes*>(&t))
            for (int32_t p = 1; p <= 3; ++p)
                (void)s->part_model(n, p);
        if (auto* c = dynamic_cast<UnitClothesRes*>(&t)) {
            const UnitClothesRow& r = *c->row(n);
            for (int32_t i = 0; i < c->model_set_count(n); ++i)
                (void)c->model_set(n, i);
            (void)c->find_clothes(r.type, r.gender, r.season);
        }
        if (auto* b = dynamic_cast<BehaviourStatementRes*>(&t)) {
            // The volatile sum keeps the compiler from dropping the reads of the weights, which
            // are the point of the loop.
            volatile float sum = 0;
            for (int32_t i = 0; const BehaviourStatement* s = b->statement(n, i); ++i)
                for (const BehaviourAction& a : s->actions)
                    sum = sum + a.weight;
        }
        if (auto* f = dynamic_cast<FirmRes*>(&t)) {
            const FirmParts* p = f->parts(n);
            const FirmDefRow& d = *f->row(n);
            volatile float sum = 0;
            // The counts come from the row but the arrays from parts(), which may be null while a
            // count is not zero. That is why p is tested in the loop condition, here and for the
            // lifts.
            for (uint32_t i = 0; p && i < d.path_count; ++i)
                sum = sum + p->path[i].x;
            for (uint32_t i = 0; p && i < d.lift_count; ++i)
                sum = sum + p->lifts[i].angle;
        }
    }
}

// Marks the table loaded before unloading it, so one call serves a table that was built, read from
// a cache or left halfway.
void drop(ObjectResText& t)
{
    t.loaded = 1;
    t.unload();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    for (const char* f : {"/FIRM", "/UNIT", "/RESOURCE"})
        std::filesystem::create_directories(fuzz::root_dir() + f);
    // Leaves before the registry is created, so there is nothing to destroy on this path.
    if (size < 1)
        return 0;
    const uint8_t pick = data[0];
    const std::vector<std::string> parts = fuzz::split(data + 1, size - 1, 2);
    // The registry must outlast both tables below. Each lives in its own block, so its pointer is
    // gone before destroy_registry() runs.
    ObjectRes::create_registry();
    {
        std::unique_ptr<ObjectResText> t = make(pick);
        std::string res = t->source_path();
        for (char& c : res)
            if (c == '\\')
                c = '/';
        // The text becomes the single member "T.TXT" of an archive, put where the table looks for
        // its source; the backslashes were turned round for the file path.
        fuzz::put(res, archive_bytes::reslx({{"T.TXT", parts[0]}}));
        fuzz::guarded([&] {
            // The rows to link to must be there before the link passes run.
            unit_links(*t);
            t->build_from_source();
            t->for_each_link1();
            t->for_each_link2();
            t->rebuild_indexes();
            t->sort_name_index();
            // A text that gives no records still yields a cache, through the separate save for
            // empty tables. Reading back is tried only if the save succeeded.
            if (t->count > 0 ? t->save_bin() : t->save_bin_empty()) {
                // The built records go first, so that walk() sees what came from the cache and not
                // what the parser left.
                drop(*t);
                t->before_load();
                if (t->load_bin())
                    walk(*t);
            }
        });
        // Stands outside the guarded steps, so the clean-up does not depend on how far they got.
        drop(*t);
    }
    {
        // A fresh table of the same kind, with no link rows added, reads the second part as its
        // cache. The bytes are used raw, so a refusal is normal and just skips the walk.
        std::unique_ptr<ObjectResText> t = make(pick);
        std::string bin = t->cache_path();
        for (char& c : bin)
            if (c == '\\')
                c = '/';
        fuzz::put(bin, parts[1]);
        fuzz::guarded([&] {
            t->before_load();
            if (t->load_bin())
                walk(*t);
        });
        drop(*t);
    }
    ObjectRes::destroy_registry();
    return 0;
}
