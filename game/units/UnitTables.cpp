/*
 * Fills the unit tables from column rows, keyword text and SQL value rows, and reads and writes
 * the cache form of the two "unit" tables. Parsing cannot resolve most references to other records
 * yet, so it keeps the codes as strings in side vectors by record number, and the link step turns
 * them into record numbers, with 0 for none. Strings and lists of varying length stay in such
 * vectors for good; a cache holds them right behind their record. Once its rows are in, the unit
 * table registers their models and notes in each unit type its first rows. Its ring delays the
 * release of models that lost their last user.
 */
#include "units/UnitTables.h"

#include "items/ItemTables.h"
#include "tables/SaveBlock.h"
#include "tables/TextureRes.h"
#include "tables/UnitModelTables.h"
#include "units/UnitModel.h"

#include "enfx/AnimGrp.h"
#include "enfx/AnimRes.h"
#include "enfx/ModelRes.h"
#include "ilib/Filetxt.h"
#include "ilib/Misc.h"
#include "ilib/Transl.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

MTypeRes m_type_res;
UnitModelRes unit_model_res;
UnitModelSetRes unit_model_set_res;
UnitClothesRes unit_clothes_res;
BehaviourStatementRes behaviour_statement_res;
UnitRes unit_res;
SqlUnitRes sql_unit_res;

// ---- "unitclas" and "unittype"

void UnitClassRes::parse_row(const char* row, UnitClassRow& r)
{
    Misc::field_copy(r.head.name, row, 8);
    Misc::field_copy(r.text, row + 8, 20);
}

// The records hold numbers of "unitclas" rows. Had that table been rebuilt instead of read from
// its cache, its rows could be numbered differently, so this cache counts only together with that
// one.
bool UnitTypeRes::cache_usable()
{
    return unit_class && unit_class->cache_loaded && is_bin_fresh();
}

void UnitTypeRes::parse_row(const char* row, UnitTypeRow& r)
{
    // Eight columns and the terminator. The code waits in the side vector under the record's
    // number, which must therefore be set before this call.
    char code[9];
    Misc::field_copy(code, row, 8);
    words_of(codes_, r.head.number) = code;
    Misc::field_copy(r.head.name, row + 8, 20);
    Misc::field_copy(r.text, row + 28, 20);
    map_high_chars(r.text, static_cast<int32_t>(std::strlen(r.text)));
    // The last column read is 57, so a row needs 58 characters. Two digits give at most 99, which
    // fits the byte.
    r.cells_x = static_cast<uint8_t>(misc.field_to_int(row + 48, 2));
    r.cells_y = static_cast<uint8_t>(misc.field_to_int(row + 50, 2));
    r.value = misc.field_to_int(row + 52, 6);
}

// Needs the code left by parse_row and a filled class table. Without the table or with a blank
// code the type gets class 0.
void UnitTypeRes::link_row2(UnitTypeRow& r)
{
    const std::string& code = words_of(codes_, r.head.number);
    r.unit_class = unit_class && !code.empty() ? unit_class->find(code.c_str()) : 0;
    r.class_code = 0;
}

// ---- "unitanim"

namespace {

// A dump's value row comes whole: its values follow the opening parenthesis.
const char* first_value(const char* row)
{
    // Skips leading blanks and one parenthesis: from "  ('A',1" it returns the part starting at
    // the quote. A row without a parenthesis is returned from its first non-blank character.
    while (*row == ' ' || *row == '\t')
        ++row;
    return *row == '(' ? row + 1 : row;
}

} // namespace

void UnitAnimRes::parse_row(const char* row, UnitAnimRow& r)
{
    const char* cursor = first_value(row);
    // Each read_value moves the cursor to the next value, so the order of these statements is the
    // column order; moving one shifts all fields after it.
    Misc::field_copy(r.head.name, read_value(cursor), 32);
    // Looked up at once, not in a link step, so the motion types must be loaded before this table
    // is parsed.
    r.motion_type = m_type_res.find(read_value(cursor));
    r.anim_set = AnimGrp::parse_state_code(read_value(cursor));
    r.hand = AnimGrp::parse_prop_code(read_value(cursor));
    r.flag = AnimGrp::parse_default_code(read_value(cursor));
    r.values[0] = std::atoi(read_value(cursor));
    r.values[1] = std::atoi(read_value(cursor));
    r.weight = std::strtof(read_value(cursor), nullptr);
}

// ---- "unit"

void UnitRes::open()
{
    if (loaded)
        return;
    open_sub(unit_class);
    open_sub(unit_type);
    // The type table only borrows this pointer for its links and its cache test; the unit table
    // owns both sub-tables.
    unit_type->unit_class = unit_class;
}

void UnitRes::unload()
{
    // A ring entry stands for one use of a row's model that was never given back. These uses are
    // returned first, while the rows still exist. Zeroing the entries lets the destructor unload a
    // second time without releasing anything twice.
    for (int32_t& r : model_ring) {
        if (r)
            UnitModel::release(r);
        r = 0;
    }
    ring_next = 0;
    // The types go before the classes, because they hold a pointer to them.
    drop_sub(unit_type);
    drop_sub(unit_class);
    ObjectResText::unload();
    codes_.clear();
    emitters_.clear();
    descriptions_.clear();
}

UnitRes::~UnitRes()
{
    UnitRes::unload();
}

// Unit rows store record numbers of both sub-tables, so one of them being rebuilt is enough to
// make this cache unusable.
bool UnitRes::cache_usable()
{
    return unit_class && unit_class->cache_loaded && unit_type && unit_type->cache_loaded &&
           is_bin_fresh();
}

void UnitRes::before_load()
{
    codes_.clear();
    emitters_.clear();
    descriptions_.clear();
}

int32_t UnitRes::parse_load_lod(const char* text)
{
    // The word must be tested before the characters: "all" contains none of the recognised ones
    // and would end as 0.
    if (Misc::compare_nocase(text, "all") == 0)
        return 4095;
    if (Misc::compare_nocase(text, "none") == 0 || Misc::compare_nocase(text, "default") == 0)
        return 0;
    int32_t bits = 0;
    // Each character adds its bit, and others are ignored. "25S" gives bit 0 for '2', bit 3 for
    // '5' and bit 8 for 'S': 1 + 8 + 256 = 265.
    for (const char* c = text; *c; ++c) {
        if (*c >= '2' && *c <= '5')
            bits |= 1 << (*c - '2');
        else if (*c == 'S' || *c == 's')
            bits |= 1 << 8;
        else if (*c == 'V' || *c == 'v')
            bits |= 1 << 9;
    }
    return bits;
}

namespace {

// The key has to be the next word of the text, so callers must ask for keys in the order in which
// the text lists them.
float float_after(ObjectRes& table, Filetxt& text, const char* key)
{
    table.expect(text, key);
    return table.read_float_plain(text);
}

// Into a packed record: stored byte-wise, the floats may be unaligned.
void floats_after(ObjectRes& table, Filetxt& text, const char* const (&keys)[3], void* out)
{
    for (int i = 0; i < 3; ++i) {
        const float v = float_after(table, text, keys[i]);
        std::memcpy(static_cast<char*>(out) + i * sizeof v, &v, sizeof v);
    }
}

std::string token_after(ObjectRes& table, Filetxt& text, const char* key)
{
    table.expect(text, key);
    return table.next_token(text);
}

// The tail must be exactly two characters, since the comparison starts two before the end. Case
// does not matter, and a shorter code never matches.
bool ends_with(const char* code, const char* tail)
{
    const size_t n = std::strlen(code);
    return n >= 2 && Misc::compare_nocase(code + n - 2, tail) == 0;
}

} // namespace

// Reads the keywords up to "Gender" in one fixed order, then optional ones in any order until
// "END".
void UnitRes::parse_row(Filetxt& text, UnitRow& r)
{
    const int32_t n = r.head.number;
    // This reference is used to the end of the method. Asking words_of for another number in
    // codes_ meanwhile could move the vector's elements and leave it dangling; the calls below
    // grow other vectors.
    Codes& c = words_of(codes_, n);
    c = Codes{};
    words_of(emitters_, n).clear();
    words_of(descriptions_, n).clear();

    expect(text, "VERSION");
    // The version is read only to get past it; "ScriptFile" and "RaceId" below are likewise
    // consumed without their value being kept.
    read_int_plain(text);
    c.cls = token_after(*this, text, "UnitClass");
    c.type = token_after(*this, text, "UnitType");
    expect(text, "Code");
    read_string(text, r.head.name, name_size);
    expect(text, "Model");
    read_string(text, r.model, 32);
    c.anim = token_after(*this, text, "Animation");
    expect(text, "Name");
    read_string(text, r.name, 40);
    expect(text, "ShortName");
    read_string(text, r.short_name, 32);
    expect(text, "Height");
    read_s16(text, &r.height);
    const std::string special = token_after(*this, text, "Special");
    static const char* const specials[] = {"NORMAL", "MAIN", "ANIMAL", "SPECIAL"};
    // The position in the list is the stored value, so "ANIMAL" gives 2. An unknown word leaves 0,
    // the same as "NORMAL".
    r.special = 0;
    for (uint8_t i = 0; i < 4; ++i)
        if (Misc::compare_nocase(special.c_str(), specials[i]) == 0)
            r.special = i;
    token_after(*this, text, "ScriptFile");
    expect(text, "ScriptDuration");
    read_int(text, &r.script_duration);
    expect(text, "Title");
    // Read through a larger buffer because the record's field has no room for the terminator after
    // 32 characters.
    char title[33];
    read_string(text, title, 32);
    std::memcpy(r.title, title, sizeof r.title);
    expect(text, "RaceId");
    int16_t race = 0;
    read_s16(text, &race);
    r.race_id = 0;
    r.walk_speed = float_after(*this, text, "WalkSpeed");
    r.run_speed = float_after(*this, text, "RunSpeed");
    static const char* const weapons[] = {"PWeaponId", "SWeaponId", "PRangeWeaponId",
                                          "SRangeWeaponId"};
    for (int i = 0; i < 4; ++i)
        c.weapons[i] = token_after(*this, text, weapons[i]);

    // Exact names only: another spelling is no collision shape.
    const std::string shape = token_after(*this, text, "CollisionType");
    static const char* const shapes[] = {"None", "Sphere", "Box3d", "Cylinder"};
    r.collision_type = UnitRow::collision_none;
    for (int32_t i = 0; i < 4; ++i)
        if (shape == shapes[i])
            r.collision_type = i;
    // Only the keywords of the shape just named follow, so each branch must consume exactly its
    // own; "None" has none.
    if (r.collision_type == UnitRow::collision_sphere) {
        floats_after(*this, text, {"SphereCenterX", "SphereCenterY", "SphereCenterZ"},
                     r.sphere_centre);
        r.sphere_radius = float_after(*this, text, "SphereRadius");
        r.collision_radius = r.sphere_radius;
    } else if (r.collision_type == UnitRow::collision_box) {
        floats_after(*this, text, {"Box3dInfX", "Box3dInfY", "Box3dInfZ"}, r.box_min);
        floats_after(*this, text, {"Box3dSupX", "Box3dSupY", "Box3dSupZ"}, r.box_max);
        // The box's radius is the diagonal of its X and Y extents, cut to a whole number; Z plays
        // no part. Extents of 6 and 8 give 36 + 64 = 100 and a radius of 10. The sum is made in
        // double and capped, as converting a larger value to int32_t would be undefined.
        const double ex = static_cast<double>(r.box_max[0]) - r.box_min[0];
        const double ey = static_cast<double>(r.box_max[1]) - r.box_min[1];
        const double sq = ex * ex + ey * ey;
        r.collision_radius = static_cast<float>(
            Misc::isqrt(sq < 2147483647.0 ? static_cast<int32_t>(sq) : 2147483647));
    } else if (r.collision_type == UnitRow::collision_cylinder) {
        floats_after(*this, text, {"CylinderCenterX", "CylinderCenterY", "CylinderCenterZ"},
                     r.cylinder_centre);
        r.cylinder_radius = float_after(*this, text, "CylinderRadius");
        r.cylinder_height = float_after(*this, text, "CylinderHeight");
        r.collision_radius = r.cylinder_radius;
    }
    const std::string gender = token_after(*this, text, "Gender");
    // Only the single letter counts, in either case, and it is stored as a capital. A word such as
    // "Male" gives 0.
    r.gender = gender == "M" || gender == "m" ? 'M' : gender == "F" || gender == "f" ? 'F' : 0;

    for (;;) {
        const char* t = next_token(text);
        if (Misc::compare_nocase(t, "END") == 0)
            break;
        if (Misc::compare_nocase(t, "Description") == 0) {
            char line[512];
            // The description is the rest of the line, blanks included. Exceeding the limit is
            // only reported; the text is not shortened to it.
            text.read_line(line, sizeof line - 1);
            Misc::trim_right(line);
            if (std::strlen(line) > static_cast<size_t>(max_description))
                report("%s exceeds %d characters.", line, max_description);
            words_of(descriptions_, n) = line;
        } else if (Misc::compare_nocase(t, "BoneScale") == 0) {
            c.bone_scale = next_token(text);
        } else if (Misc::compare_nocase(t, "Scale") == 0) {
            // With a cylinder radius of 2, a scale of 1.5 makes both the cylinder and collision
            // radius 3. The shape must have been read already, which the fixed part above ensures.
            r.scale = read_float_plain(text);
            // The cylinder read before grows with the model.
            r.cylinder_radius *= r.scale;
            r.cylinder_height *= r.scale;
            if (r.collision_type == UnitRow::collision_cylinder)
                r.collision_radius = r.cylinder_radius;
        } else if (Misc::compare_nocase(t, "HasEmitter") == 0) {
            // A zero ends the entry: no emitter keywords follow, and the next word is again an
            // optional keyword.
            if (read_int_plain(text) == 0)
                continue;
            expect(text, "EmitterName");
            char name[name_size + 1];
            read_string(text, name, name_size);
            words_of(emitters_, n) = name;
            floats_after(*this, text, {"EmitterX", "EmitterY", "EmitterZ"}, r.emitter_offset);
            // "EmitterModelRecno" is optional. If it is there, its number is read and the next
            // keyword skipped; if not, the word just taken was that keyword already. Either way
            // the direction's number comes next.
            if (Misc::compare_nocase(next_token(text), "EmitterModelRecno") == 0) {
                read_s16(text, &r.emitter_model);
                next_token(text);
            }
            r.emitter_direction = read_float_plain(text);
            expect(text, "EmitterLockType");
            read_s8(text, &r.emitter_lock);
        } else if (Misc::compare_nocase(t, "LoadLod") == 0) {
            r.load_lod = parse_load_lod(next_token(text));
        }
    }
}

// Turns the kept codes into record numbers. The animation, item and bone scale tables must be
// loaded by now, as well as both sub-tables; an empty code becomes 0 without a lookup.
void UnitRes::link_row2(UnitRow& r)
{
    const Codes& c = words_of(codes_, r.head.number);
    auto find_in = [](ObjectRes* table, const std::string& code) {
        return table && !code.empty() ? static_cast<int16_t>(table->find(code.c_str())) : 0;
    };
    r.unit_class = find_in(unit_class, c.cls);
    r.unit_type = find_in(unit_type, c.type);
    r.anim_group = c.anim.empty() ? 0 : anim_res.find_name(c.anim.c_str());
    for (int i = 0; i < 4; ++i)
        r.weapons[i] =
            static_cast<int16_t>(c.weapons[i].empty() ? 0 : item_res.find(c.weapons[i].c_str()));
    r.bone_scale = c.bone_scale.empty() ? 0 : bone_scale_res.find(c.bone_scale.c_str());
    r.type_code = r.class_code = r.anim_code = r.bone_scale_code = 0;
    std::memset(r.weapon_codes, 0, sizeof r.weapon_codes);
}

bool UnitRes::io_row(File& file, UnitRow& r, bool writing)
{
    if (writing) {
        // A copy is cleaned and written, because the live row may be in use and must keep its
        // model slots and user counts.
        UnitRow image = r;
        image.type_code = image.class_code = image.anim_code = image.bone_scale_code = 0;
        std::memset(image.weapon_codes, 0, sizeof image.weapon_codes);
        image.emitter_name = image.description = 0;
        // What the row holds at run time starts from nothing in the game.
        image.model_state = image.model_pending = 0;
        image.model_slot = image.shadow_slot = image.model_users = image.particles = 0;
        return SaveBlock::write(file, &image, sizeof image) &&
               SaveBlock::write_string(file, emitter_name_of(r.head.number)) &&
               SaveBlock::write_string(file, description_of(r.head.number));
    }
    // The record comes first because its number decides where the two strings go. They must be
    // read in the order they were written: emitter name, then description.
    if (!SaveBlock::read_exact(file, &r, sizeof r))
        return false;
    const char* emitter = nullptr;
    const char* description = nullptr;
    if (!SaveBlock::read_string(file, &emitter) || !SaveBlock::read_string(file, &description))
        return false;
    r.emitter_name = r.description = 0;
    words_of(emitters_, r.head.number) = emitter ? emitter : "";
    words_of(descriptions_, r.head.number) = description ? description : "";
    return true;
}

void UnitRes::after_load_row(UnitRow& r)
{
    // Model slots and counts belong to the running game, so they are set afresh here whatever the
    // record brought along.
    r.model_state = r.model_pending = 0;
    r.model_users = r.particles = 0;
    r.model_slot = model_res.register_model("UNIT\\", r.model, static_cast<int16_t>(r.anim_group));
    r.shadow_slot = model_res.register_model("UNIT\\", "false_shadow.SMO", 0);
    UnitTypeRow* t = unit_type ? unit_type->row(r.unit_type) : nullptr;
    if (!t)
        return;
    const int16_t n = static_cast<int16_t>(r.head.number);
    // Only an empty field is filled, so the first row to arrive for a type stays. A code ending in
    // "_M" or "_m" may set both first_row and first_male.
    if (!t->first_row)
        t->first_row = n;
    if (!t->first_male && ends_with(r.head.name, "_M"))
        t->first_male = n;
    if (!t->first_female && ends_with(r.head.name, "_F"))
        t->first_female = n;
}

const UnitTypeRow* UnitRes::type_of(int32_t row) const
{
    const UnitRow* r = this->row(row);
    return r && unit_type ? unit_type->row(r->unit_type) : nullptr;
}

int32_t UnitRes::random_row_of_type(int32_t type) const
{
    int32_t n = 0;
    int32_t only = 0;
    for (int32_t i = 1; i <= count; ++i)
        if (row(i)->unit_type == type && type != 0) {
            ++n;
            only = i;
        }
    // With no match or a single one the answer is known, and no random number is drawn.
    if (n <= 1)
        return only;
    // Counts down over matching rows only, as the decrement runs after the type test. If rows 4, 7
    // and 9 match and the draw is 1, pick starts at 2: row 4 makes it 1, row 7 makes it 0 and is
    // returned. Type 0 cannot get here, since the first loop counts nothing for it.
    int32_t pick = misc.random(n) + 1;
    for (int32_t i = 1; i <= count; ++i)
        if (row(i)->unit_type == type && --pick == 0)
            return i;
    return only;
}

// Rows store the gender as a capital letter, so a small 'm' finds nothing; 0 finds a row of
// unknown gender.
int32_t UnitRes::find_row_of_type_and_gender(int32_t type, char gender) const
{
    for (int32_t i = 1; i <= count; ++i) {
        const UnitRow* r = row(i);
        if (r->unit_type == type && r->gender == gender)
            return i;
    }
    return 0;
}

// The vector is tested as well as the number, since it can be shorter than the table. The pointer
// lasts only until the string is changed or the table is unloaded.
const char* UnitRes::emitter_name_of(int32_t n) const
{
    return n >= 1 && static_cast<size_t>(n) < emitters_.size() ? emitters_[size_t(n)].c_str() : "";
}

const char* UnitRes::description_of(int32_t n) const
{
    return n >= 1 && static_cast<size_t>(n) < descriptions_.size()
               ? descriptions_[size_t(n)].c_str()
               : "";
}

void UnitRes::release_model(int32_t n)
{
    const UnitRow* r = row(n);
    if (!r)
        return;
    // The last use is not given back but passes to the ring, so the count stays at 1 and the model
    // stays loaded. If a new unit takes the model and leaves again, the count goes from 2 to 1 by
    // the other branch and the row is not entered twice.
    if (r->model_users == 1)
        keep_recent_model(n);
    else
        UnitModel::release(n);
}

void UnitRes::keep_recent_model(int32_t n)
{
    // The slot about to be overwritten holds the oldest entry, whose use is given back now. After
    // slot 127 the ring continues at 0.
    if (const int32_t old = model_ring[ring_next])
        UnitModel::release(old);
    model_ring[ring_next] = n;
    ring_next = (ring_next + 1) % ring_size;
}

// ---- the SQL "unit"

// The animation rows come with the units' rows, on no level of their own.
void SqlUnitRes::open()
{
    // The second test keeps a repeated call before loading from creating another animation table
    // over the first. link_row2 searches this table, so it has to be opened before the rows are
    // linked.
    if (loaded || unit_anim)
        return;
    unit_anim = new UnitAnimRes;
    unit_anim->open();
}

void SqlUnitRes::unload()
{
    if (unit_anim) {
        unit_anim->unload();
        delete unit_anim;
        unit_anim = nullptr;
    }
    ObjectResSql::unload();
    lists_.clear();
}

SqlUnitRes::~SqlUnitRes()
{
    SqlUnitRes::unload();
}

void SqlUnitRes::parse_row(const char* row, SqlUnitRow& r)
{
    const char* cursor = first_value(row);
    Misc::field_copy(r.head.name, read_value(cursor), 32);
    for (size_t i = 0; i < 3; ++i) {
        // The values start at offset 35 of a packed record, so they are copied as bytes instead of
        // through a float pointer, which would be misaligned.
        const float v = std::strtof(read_value(cursor), nullptr);
        std::memcpy(reinterpret_cast<char*>(&r) + offsetof(SqlUnitRow, values) + i * sizeof v, &v,
                    sizeof v);
    }
}

// Collects the numbers of all animation rows bearing this unit's name, in ascending order and
// without regard to case. No animation table, or no such name, leaves an empty list.
void SqlUnitRes::link_row2(SqlUnitRow& r)
{
    std::vector<int32_t>& list = words_of(lists_, r.head.number);
    list.clear();
    for (int32_t i = 1; unit_anim && i <= unit_anim->count; ++i)
        if (Misc::compare_nocase(unit_anim->record_name(i), r.head.name) == 0)
            list.push_back(i);
    r.anim_count = r.anim_capacity = static_cast<int32_t>(list.size());
    r.anim_list = 0;
}

bool SqlUnitRes::io_row(File& file, SqlUnitRow& r, bool writing)
{
    if (writing) {
        const std::vector<int32_t>& list = words_of(lists_, r.head.number);
        SqlUnitRow image = r;
        image.anim_list = 0;
        // The count is taken from the list itself, so it agrees with the array written behind the
        // record; the reader relies on it for the length.
        image.anim_count = image.anim_capacity = static_cast<int32_t>(list.size());
        return SaveBlock::write(file, &image, sizeof image) &&
               SaveBlock::write_array(file, list.data(), image.anim_count, 4);
    }
    // One block holds at most 32767 bytes.
    if (!SaveBlock::read_exact(file, &r, sizeof r) || r.anim_count < 0 || r.anim_count > 32767 / 4)
        return false;
    // The count is within bounds here: 8191 entries of 4 bytes make 32764 and fit a block, 8192
    // would not. A null array is accepted only for a count of 0.
    void* where = nullptr;
    if (!SaveBlock::read_array(*this, file, &where, r.anim_count, 4) ||
        (r.anim_count > 0 && !where))
        return false;
    std::vector<int32_t>& list = words_of(lists_, r.head.number);
    list.assign(static_cast<int32_t*>(where), static_cast<int32_t*>(where) + r.anim_count);
    r.anim_list = 0;
    r.anim_capacity = r.anim_count;
    return true;
}

// The entry is checked as well as both indexes: a list read from a cache may name a row that the
// present animation table does not have, and that gives 0.
int32_t SqlUnitRes::anim_row(int32_t n, int32_t i) const
{
    if (n < 1 || n > count || static_cast<size_t>(n) >= lists_.size())
        return 0;
    const std::vector<int32_t>& list = lists_[static_cast<size_t>(n)];
    if (i < 0 || static_cast<size_t>(i) >= list.size())
        return 0;
    const int32_t r = list[static_cast<size_t>(i)];
    return unit_anim && r >= 1 && r <= unit_anim->count ? r : 0;
}

void MTypeRes::parse_row(const char* row, MTypeRecord& r)
{
    Misc::field_copy(r.head.name, row, 32);
    // The letter directly follows the 32 name columns, so a row must have at least 33 characters.
    r.type = row[32];
}
