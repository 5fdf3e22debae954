// The clothes tables: "u_ctype", "unitmodel", "unitmodelset" and
// "unitclothes", their texts, links and cache blocks, and the choices of a
// clothes record's model set and of a set's part models and variants.
#include "units/UnitTables.h"

#include "firms/Customer.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Staff.h"
#include "tables/SaveBlock.h"
#include "tables/TextureRes.h"
#include "tables/UnitModelTables.h"
#include "units/UnitLog.h"

#include "ilib/ErrorHandler.h"
#include "ilib/File.h"
#include "ilib/Filetxt.h"
#include "ilib/Misc.h"

#include <algorithm>
#include <cstring>

namespace {

// A record's count, as far as its kept list holds entries (n 1-based).
template <class L> int32_t kept_count(int32_t count, const std::vector<L>& lists, int32_t n)
{
    // Slot 0 of the lists belongs to no record. With a count of 5 and 3 kept entries the result is
    // 3, and a negative count gives 0, so callers can index the list with any i below the result.
    if (n < 1 || static_cast<size_t>(n) >= lists.size())
        return 0;
    return std::min(std::max(count, 0), static_cast<int32_t>(lists[size_t(n)].size()));
}

} // namespace

// ---- "u_ctype"

void UnitClothesTypeRes::parse_row(const char* row, UnitClothesTypeRecord& r)
{
    Misc::field_copy(r.head.name, row, name_size);
}

// ---- "unitmodel"

void UnitModelRes::before_load()
{
    names_.clear();
    flags_.clear();
}

void UnitModelRes::unload()
{
    RecordTable::unload();
    names_.clear();
    flags_.clear();
}

// Fills two parallel lists, names_ and flags_, where entry i of both describes the same model. The
// flag follows from the version at the head of the text, so all models of one text share it.
void UnitModelRes::parse_row(Filetxt& text, UnitModelRow& r)
{
    expect(text, "UNITMODELVERSION");
    const int32_t version = read_int_plain(text);
    expect(text, "Code");
    read_string(text, r.head.name, name_size);
    const int32_t n = read_bounded_count(text, "ModelCount", UnitModelRow::max_models);
    std::vector<const char*>& names = words_of(names_, r.head.number);
    std::vector<int32_t>& flags = words_of(flags_, r.head.number);
    names.clear();
    flags.clear();
    char name[UnitModelRow::max_name + 1];
    for (int32_t i = 0; i < n; ++i) {
        read_string(text, name, UnitModelRow::max_name);
        names.push_back(intern_name2(name));
        flags.push_back(version == user_version ? 1 : 0);
    }
    r.model_count = n;
    r.names = r.user_flags = 0;
}

// A block holds the row, the names and then the flags, four bytes each. Both lists are written
// with the length of the names, which is why they must stay equally long.
bool UnitModelRes::io_row(File& file, UnitModelRow& r, bool writing)
{
    if (writing) {
        const std::vector<const char*>& names = words_of(names_, r.head.number);
        const std::vector<int32_t>& flags = words_of(flags_, r.head.number);
        UnitModelRow image = r;
        image.names = image.user_flags = 0;
        image.model_count = static_cast<int32_t>(names.size());
        return SaveBlock::write(file, &image, sizeof image) &&
               SaveBlock::write_string_array(file, names.data(), image.model_count) &&
               SaveBlock::write_array(file, flags.data(), image.model_count, 4);
    }
    // A negative or too large count ends the read before any list is sized by it.
    if (!SaveBlock::read_exact(file, &r, sizeof r) || r.model_count < 0 ||
        r.model_count > UnitModelRow::max_models)
        return false;
    r.names = r.user_flags = 0;
    const char** names = nullptr;
    if (!SaveBlock::read_int_array(*this, file, &names, r.model_count))
        return false;
    std::vector<const char*>& kept = words_of(names_, r.head.number);
    kept.assign(names, names + r.model_count);
    return SaveBlock::read_list(*this, file, r.model_count, words_of(flags_, r.head.number));
}

// Appends the models of a further text, laid out like a row's own, to the record with the same
// code. A code that is not in the table, or a count of 0, changes nothing.
void UnitModelRes::add_user_models(Filetxt& text)
{
    expect(text, "UNITMODELVERSION");
    const int32_t version = read_int_plain(text);
    expect(text, "Code");
    char code[name_size + 1];
    read_string(text, code, name_size);
    const int32_t n = find(code);
    if (n == 0)
        return;
    UnitModelRow& r = *row(n);
    const int32_t added = read_bounded_count(text, "ModelCount", UnitModelRow::max_models);
    if (added == 0)
        return;
    // Added in 64 bits so that the sum cannot overflow before it is compared with the limit.
    if (int64_t(r.model_count) + added > UnitModelRow::max_models)
        report("%d is not in range between 0 and %d.", r.model_count + added,
               UnitModelRow::max_models);
    // Read whole before any is kept: a refused text adds nothing.
    std::vector<const char*> names;
    char name[UnitModelRow::max_name + 1];
    for (int32_t i = 0; i < added; ++i) {
        read_string(text, name, UnitModelRow::max_name);
        names.push_back(intern_name2(name));
    }
    std::vector<const char*>& kept = words_of(names_, n);
    std::vector<int32_t>& flags = words_of(flags_, n);
    // Brings both lists to exactly the row's count first, so the new names and flags start at the
    // same index. With 3 models kept and 2 added, the new ones are entries 3 and 4.
    kept.resize(static_cast<size_t>(r.model_count));
    flags.resize(static_cast<size_t>(r.model_count));
    kept.insert(kept.end(), names.begin(), names.end());
    flags.insert(flags.end(), names.size(), version == user_version ? 1 : 0);
    // Raised last: model_count() goes by this field, so without it the appended names would stay
    // out of reach.
    r.model_count += added;
}

// Cuts the lists back after the table's count or a row's model count has become smaller. It only
// shortens; a list already below its count is left alone, and kept_count covers that case.
void UnitModelRes::trim_to_counts()
{
    for (int32_t n = 1; n <= count; ++n) {
        const size_t c = static_cast<size_t>(std::max(int32_t(row(n)->model_count), 0));
        if (static_cast<size_t>(n) < names_.size() && names_[size_t(n)].size() > c)
            names_[size_t(n)].resize(c);
        if (static_cast<size_t>(n) < flags_.size() && flags_[size_t(n)].size() > c)
            flags_[size_t(n)].resize(c);
    }
    // Records beyond the count were dropped with their lists.
    const size_t kept = static_cast<size_t>(count) + 1;
    // Slot 0 is unused, so a count of 4 keeps 5 slots.
    if (names_.size() > kept)
        names_.resize(kept);
    if (flags_.size() > kept)
        flags_.resize(kept);
}

int32_t UnitModelRes::model_count(int32_t n) const
{
    const UnitModelRow* r = row(n);
    return r ? kept_count(r->model_count, names_, n) : 0;
}

// i counts from 0; null when the record or the entry does not exist.
const char* UnitModelRes::model_name(int32_t n, int32_t i) const
{
    return i >= 0 && i < model_count(n) ? names_[size_t(n)][size_t(i)] : nullptr;
}

bool UnitModelRes::model_is_user(int32_t n, int32_t i) const
{
    // model_count() is bounded by the names alone, so the flags need their own size checks before
    // they are indexed.
    return i >= 0 && i < model_count(n) && static_cast<size_t>(n) < flags_.size() &&
           static_cast<size_t>(i) < flags_[size_t(n)].size() && flags_[size_t(n)][size_t(i)] != 0;
}

// ---- "unitmodelset"

int32_t UnitModelSetRes::staff_type_code(const char* code)
{
    static const struct
    {
        const char* code;
        int32_t type;
    } codes[] = {{"front_office_clerk", 2},
                 {"captain", 3},
                 {"server", 4},
                 {"restaurant_receptionist", 5},
                 {"chef", 6},
                 {"washup", 7},
                 {"bartender", 8},
                 {"cashier", 9},
                 {"door_greeter", 11},
                 {"bellboy", 12},
                 {"bar_receptionist", 13},
                 {"health_club_receptionist", 14},
                 {"conference_center_receptionist", 15},
                 {"masseur", 16},
                 {"beauty_staff", 17},
                 {"pianist", 18},
                 {"life_guard", 19},
                 {"barista", 20},
                 {"sunbed", 21},
                 {"saleslady", 22},
                 {"rock_staff", 23}};
    for (const auto& c : codes)
        if (code && Misc::compare_nocase(code, c.code) == 0)
            return c.type;
    return 0;
}

// Keeps the three part names as text, in part order, because their models are only looked up in
// link_row2.
void UnitModelSetRes::parse_row(Filetxt& text, UnitModelSetRow& r)
{
    expect(text, "UNITMODELSETVERSION");
    read_int_plain(text);
    expect(text, "Code");
    read_string(text, r.head.name, name_size);
    std::array<std::string, 3>& names = words_of(names_, r.head.number);
    char name[UnitModelRow::max_name + 1];
    for (std::string& part : names) {
        read_string(text, name, UnitModelRow::max_name);
        part = name;
    }
    std::memset(r.part_names, 0, sizeof r.part_names);
    r.unit_type = 0;
    // The rest is optional: words other than SpecificUnitType are passed over up to END or the end
    // of the text. An unknown staff word leaves the type as it was, and of several known ones the
    // last counts.
    for (const char* t = text.token(1); t && Misc::compare_nocase(t, "END") != 0;
         t = text.token(1)) {
        if (Misc::compare_nocase(t, "SpecificUnitType") != 0)
            continue;
        const char* code = text.token(1);
        if (!code)
            break;
        if (const int32_t type = staff_type_code(code))
            r.unit_type = type;
    }
}

// Turns the part names into record numbers of unit_model_res, so that table must hold its records
// by now. "NONE" becomes -1 and a name not found becomes 0; choose_part_for treats both as a part
// without a model.
void UnitModelSetRes::link_row2(UnitModelSetRow& r)
{
    const std::array<std::string, 3>& names = words_of(names_, r.head.number);
    int32_t models[3];
    for (int p = 0; p < 3; ++p)
        models[p] = Misc::compare_nocase(names[size_t(p)].c_str(), "NONE") == 0
                        ? -1
                        : unit_model_res.find(names[size_t(p)].c_str());
    std::memcpy(r.part_models, models, sizeof models);
    std::memset(r.part_names, 0, sizeof r.part_names);
}

// part counts from 1, so part 2 reads part_models[1]. An unknown set or part gives 0.
int32_t UnitModelSetRes::part_model(int32_t set, int32_t part) const
{
    const UnitModelSetRow* r = row(set);
    return r && part >= 1 && part <= 3 ? r->part_models[part - 1] : 0;
}

// ---- "unitclothes"

void UnitClothesRes::open()
{
    // A loaded table already has its type table open; returning here avoids opening it a second
    // time.
    if (loaded)
        return;
    // The types must be there before rows are linked: link_row2 finds them through this pointer
    // and sets type 0 when it is null.
    open_sub(unit_clothes_type);
}

void UnitClothesRes::unload()
{
    drop_sub(unit_clothes_type);
    ObjectResText::unload();
    sets_.clear();
    sources_.clear();
}

UnitClothesRes::~UnitClothesRes()
{
    // Done here, while sets_ and sources_ still exist; a base destructor could no longer reach
    // this class's unload.
    UnitClothesRes::unload();
}

void UnitClothesRes::before_load()
{
    sets_.clear();
    sources_.clear();
}

// Type and model set names are only kept as text in sources_; link_row2 turns them into numbers
// later.
void UnitClothesRes::parse_row(Filetxt& text, UnitClothesRow& r)
{
    expect(text, "UNITCLOTHESVERSION");
    read_int_plain(text);
    expect(text, "Code");
    read_string(text, r.head.name, name_size);
    Source& source = words_of(sources_, r.head.number);
    expect(text, "Type");
    source.type = next_token(text);
    expect(text, "Gender");
    // Any word but "M" counts as 'F', and below any season but summer and winter becomes 'A',
    // which find_clothes accepts for every season.
    r.gender = Misc::compare_nocase(next_token(text), "M") == 0 ? 'M' : 'F';
    expect(text, "Season");
    const char* season = next_token(text);
    r.season = Misc::compare_nocase(season, "summer") == 0   ? 'S'
               : Misc::compare_nocase(season, "winter") == 0 ? 'W'
                                                             : 'A';
    expect(text, "DailyChange");
    read_int(text, &r.daily_change);
    const int32_t n = read_bounded_count(text, "ModelSetCount", UnitClothesRow::max_model_sets);
    source.sets.clear();
    for (int32_t i = 0; i < n; ++i)
        source.sets.emplace_back(next_token(text));
    r.model_set_count = n;
    r.type = 0;
    r.type_name = r.model_sets = r.set_names = 0;
}

void UnitClothesRes::link_row2(UnitClothesRow& r)
{
    const Source& source = words_of(sources_, r.head.number);
    r.type = unit_clothes_type ? unit_clothes_type->find(source.type.c_str()) : 0;
    std::vector<int32_t>& sets = words_of(sets_, r.head.number);
    // Emptied first, so linking a row again does not double its sets. A name that is not found
    // stays in the list as 0, which keeps the count equal to the number of names in the text.
    sets.clear();
    for (const std::string& name : source.sets)
        sets.push_back(unit_model_set_res.find(name.c_str()));
    r.model_set_count = static_cast<int32_t>(sets.size());
    r.type_name = r.model_sets = r.set_names = 0;
}

// The block stores the linked numbers, not the names, so it is meaningful only alongside the type
// and model set tables it was linked against.
bool UnitClothesRes::io_row(File& file, UnitClothesRow& r, bool writing)
{
    if (writing) {
        const std::vector<int32_t>& sets = words_of(sets_, r.head.number);
        UnitClothesRow image = r;
        image.type_name = image.model_sets = image.set_names = 0;
        image.model_set_count = static_cast<int32_t>(sets.size());
        return SaveBlock::write(file, &image, sizeof image) &&
               SaveBlock::write_array(file, sets.data(), image.model_set_count, 4);
    }
    if (!SaveBlock::read_exact(file, &r, sizeof r) || r.model_set_count < 0 ||
        r.model_set_count > UnitClothesRow::max_model_sets)
        return false;
    r.type_name = r.model_sets = r.set_names = 0;
    return SaveBlock::read_list(*this, file, r.model_set_count, words_of(sets_, r.head.number));
}

int32_t UnitClothesRes::model_set_count(int32_t n) const
{
    const UnitClothesRow* r = row(n);
    return r ? kept_count(r->model_set_count, sets_, n) : 0;
}

int32_t UnitClothesRes::model_set(int32_t n, int32_t i) const
{
    return i >= 0 && i < model_set_count(n) ? sets_[size_t(n)][size_t(i)] : 0;
}

// Types 4 and 6 ignore the climate. For the others 14 still gives 'W' and 15 gives 'S'.
uint8_t UnitClothesRes::season_of(int32_t type, int32_t climate)
{
    if (type == 4 || type == 6)
        return 'A';
    return climate < 15 ? 'W' : 'S';
}

// An exact season wins over an all-season record wherever the two stand; among equals the lowest
// number wins. If record 3 is 'A' and record 7 is 'S', asking for 'S' gives 7 and asking for 'W'
// gives 3. No match gives 0.
int32_t UnitClothesRes::find_clothes(int32_t type, uint8_t gender, uint8_t season) const
{
    // A scan, not a sorted index: an all-season record matches every season,
    // which no strict order can express.
    int32_t all_seasons = 0;
    for (int32_t n = 1; n <= count; ++n) {
        const UnitClothesRow& r = *row(n);
        if (r.type != type || r.gender != gender)
            continue;
        if (r.season == season)
            return n;
        if (r.season == 'A' && !all_seasons)
            all_seasons = n;
    }
    return all_seasons;
}

// Finds the clothes record, then draws one of its sets at random. Returns 1 with both outputs
// written, or 0 with both untouched when there is no record or it has no sets.
int32_t UnitClothesRes::choose_model_set(int32_t type, uint8_t gender, int32_t unit_class,
                                         int16_t climate, int32_t* clothes, int32_t* set) const
{
    const int32_t n = find_clothes(type, gender, season_of(type, climate));
    const UnitClothesRow* r = row(n);
    if (!r) {
        // Packs the request into one number: climate in the low 16 bits, gender above it, type
        // from bit 24 up to bit 55. Bit 60, added below, therefore cannot collide with any of
        // them.
        const uint64_t key = (uint64_t(uint32_t(type)) << 8 | gender) << 16 | uint16_t(climate);
        if (unit_log_first(key | (uint64_t(1) << 60)))
            unit_log("no clothes record for clothes type %d, gender %c and climate %d", type,
                     gender, climate);
        return 0;
    }
    const int32_t all = model_set_count(n);
    const bool uniform = UnitModelSetRes::is_uniform_type(unit_class);
    // The candidates, counted first and drawn without a list.
    auto fits = [&](int32_t s) {
        const UnitModelSetRow* m = unit_model_set_res.row(s);
        const int32_t reserved = m ? m->unit_type : 0;
        return uniform ? reserved == unit_class : reserved == 0;
    };
    int32_t candidates = 0;
    for (int32_t i = 0; i < all; ++i)
        candidates += fits(model_set(n, i)) ? 1 : 0;
    int32_t chosen = 0;
    if (candidates > 0) {
        // k is the number of fitting sets to pass over. With fitting sets at positions 1, 3 and 4
        // and k = 1, position 1 brings k to 0 and position 3 is chosen. The test must match the
        // counting loop, or the draw could run past the last candidate.
        int32_t k = misc.random(candidates);
        for (int32_t i = 0; i < all && !chosen; ++i)
            if (fits(model_set(n, i)) && k-- == 0)
                chosen = model_set(n, i);
    } else {
        error_handler.error_box(
            "No available model set that can be used?? Randomly pick one now. unitTypeId: %d",
            unit_class);
        // An empty record has nothing to fall back on, so this comes before the draw among all
        // sets.
        if (all == 0)
            return 0;
        chosen = model_set(n, misc.random(all));
    }
    *clothes = n;
    *set = chosen;
    return 1;
}

// Finds the staff member's firm for choose_part_for. An unknown staff number gives a null firm,
// which means a choice without uniform rules.
void UnitClothesRes::choose_part(UnitPartChoice& choice, int32_t set, int32_t part,
                                 int32_t staff) const
{
    const Staff* s = staff_list.get(staff);
    choose_part_for(choice, set, part, s ? firm_list.get(s->firm) : nullptr);
}

void UnitClothesRes::choose_part_for(UnitPartChoice& choice, int32_t set, int32_t part,
                                     const Firm* firm) const
{
    const UnitModelSetRow* s = unit_model_set_res.row(set);
    // Decided by the set's reservation, not by the wearer's class: a uniformed worker who was
    // given an unreserved set is dressed at random.
    const bool uniform = firm && s && UnitModelSetRes::is_uniform_type(s->unit_type);
    const int32_t m = unit_model_set_res.part_model(set, part);
    // A part without a model gets model 0, and its variant and textures are left as the caller had
    // them.
    if (m <= 0) {
        choice.model = 0;
        return;
    }
    choice.model = m;
    const int32_t variants = unit_model_res.model_count(m);
    // A firm's variant of 0 picks the first, not the one before it.
    auto fixed = [](int32_t n, int32_t firm_value) {
        return std::max(std::min(n, firm_value) - 1, 0);
    };
    // Drawn even when the uniform replaces it, so the number of draws here does not depend on the
    // firm. Part 1 keeps its random variant in a uniform too.
    int32_t variant = misc.random(variants);
    if (uniform && part != 1)
        variant = fixed(variants, firm->uniform_style);
    choice.variant = variant;
    const ModelTextureRow* t =
        model_texture_res.row(model_texture_res.find(unit_model_res.model_name(m, variant)));
    // Without a texture record the model and variant stand, and the textures stay as the caller
    // had them.
    if (!t)
        return;
    // The row's own count is capped at max_materials, so the loop stays within the materials array
    // whatever the record says.
    const int32_t slots =
        std::min(int32_t(t->material_count), int32_t(ModelTextureRow::max_materials));
    for (int32_t i = 0; i < slots; ++i) {
        const int32_t textures = t->materials[i].texture_count;
        int32_t v = misc.random(textures);
        // Part 1 uses its first texture for everybody; this comes before the uniform test, so the
        // firm's variant affects parts 2 and 3 only.
        if (part == 1)
            v = 0;
        else if (uniform)
            v = fixed(textures, firm->uniform_variant);
        choice.textures[i] = v;
    }
}
