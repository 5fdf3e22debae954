// The item definition texts: a fixed head, then keys up to "END". Any
// error ends the program through the table's report, naming the text.
#include "items/ItemTables.h"

#include "ensound/SoundTable.h"
#include "ilib/Degrees.h"
#include "ilib/ErrorHandler.h"
#include "ilib/Filetxt.h"
#include "ilib/Misc.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A cached block holds at most this many bytes: longer arrays could never
// be written, and the counts come from outside.
constexpr int32_t max_block = 32767;

// Used for keys, value words and bone names alike; the two texts match when compare_nocase returns
// 0.
bool is(const char* token, const char* key)
{
    return Misc::compare_nocase(token, key) == 0;
}

// Returns the name's place in the table counted from 1, so "bip01 Pelvis" gives 4 and "bip01"
// gives 6. A name not in the table gives 0, so 0 must stay free to mean no bone. The codes follow
// the order of the entries: inserting one in the middle would renumber those after it.
int32_t bone_code(const std::string& name)
{
    static const char* const bones[] = {"bip01 Head",   "bip01 R Hand", "bip01 L Hand",
                                        "bip01 Pelvis", "bip01 spine1", "bip01"};
    for (int32_t i = 0; i < 6; ++i)
        if (is(name.c_str(), bones[i]))
            return i + 1;
    return 0;
}

// A backslash followed by 'n' becomes a line break.
std::string with_line_breaks(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // The test for i + 1 keeps a backslash at the very end of the text as it is, since nothing
        // follows it. Other backslashes are copied unchanged too.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            // Skips the 'n' as well, so the two characters become one: a text of a, backslash, n,
            // b comes out as a, line break, b.
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Turns the value into level bits: digit d from 2 to 5 gives bit d - 2, S gives 0x100 and V gives
// 0x200. "23S" becomes 0x1 | 0x2 | 0x100 = 0x103. Repeated characters change nothing and other
// characters are passed over, so "2,4" gives 0x5.
uint32_t lod_mask_of(const char* value)
{
    // The word has to be tested before the character loop: none of its letters sets a bit, so the
    // loop would turn "all" into 0.
    if (is(value, "all"))
        return ItemDef::lod_all;
    if (is(value, "none") || is(value, "default"))
        return 0;
    uint32_t mask = 0;
    for (const char* c = value; *c; ++c) {
        switch (*c) {
        case '2':
            mask |= 0x1;
            break;
        case '3':
            mask |= 0x2;
            break;
        case '4':
            mask |= 0x4;
            break;
        case '5':
            mask |= 0x8;
            break;
        case 'S':
        case 's':
            mask |= 0x100;
            break;
        case 'V':
        case 'v':
            mask |= 0x200;
            break;
        default:
            break;
        }
    }
    return mask;
}

// The codes and the model's file and folder are kept as long as the other
// names: the table's parts must never point into a freed name store.
const char* transient(const std::string& text)
{
    return ObjectRes::intern_name2(text.c_str());
}

// Callers pass temporaries such as the result of line(256), so the pointer they keep has to come
// from the name store and not from the text handed in.
const char* persistent(const std::string& text)
{
    return ObjectRes::intern_name2(text.c_str());
}

} // namespace

// Returns 1 to 4 by the word's place in the table, so "western" gives 3. A null text or an unknown
// word gives style_none. The order of the table therefore fixes the stored values.
uint8_t ItemRes::parse_style(const char* text)
{
    static const char* const styles[] = {"modern", "classic", "western", "oriental"};
    for (uint8_t i = 0; i < 4; ++i)
        if (text && is(text, styles[i]))
            return static_cast<uint8_t>(i + 1);
    return ItemDef::style_none;
}

// One definition text into one record and its parts.
class ItemDefParser
{
public:
    // Keeps references only, so the table, text, record and parts must outlive the parser.
    // parse_row meets this by using a temporary parser for a single parse() call.
    ItemDefParser(ItemRes& table, Filetxt& text, ItemDef& r, ItemDefParts& p)
        : table_(table), text_(text), r_(r), p_(p)
    {}

    // The rule between the steps is that token_ holds the key about to be handled. head() returns
    // with the first such key already read. key() then consumes that key's values and nothing
    // beyond them, so that next() lands on the following key. A branch that reads one token too
    // many or too few shifts everything after it.
    void parse()
    {
        head();
        while (!is(token_, "END")) {
            key();
            next();
        }
    }

private:
    void next() { token_ = copy(table_.next_token(text_)); }
    // Stores the token in current_ and returns a pointer to that copy, so token_ stays readable
    // while further values are read from the text. The pointer holds until the next call, which
    // replaces current_.
    const char* copy(const char* t)
    {
        current_ = t;
        return current_.c_str();
    }
    void expect(const char* key) { table_.expect(text_, key); }
    std::string line(int n)
    {
        // One byte more than n, all zero at the start, so the text is terminated even if the read
        // fills n bytes. The result is a std::string built from the buffer up to its first zero
        // byte.
        std::vector<char> buffer(static_cast<size_t>(n) + 1);
        text_.read_line(buffer.data(), n);
        return buffer.data();
    }
    int32_t integer() { return table_.read_int_plain(text_); }
    float real() { return table_.read_float_plain(text_); }
    float degrees() { return real() * radians_per_degree; }
    float real_after(const char* key)
    {
        expect(key);
        return real();
    }
    int8_t signed_byte()
    {
        int8_t v = 0;
        table_.read_s8(text_, &v);
        return v;
    }
    uint8_t byte()
    {
        uint8_t v = 0;
        table_.read_u8(text_, &v);
        return v;
    }
    int16_t short_int()
    {
        int16_t v = 0;
        table_.read_s16(text_, &v);
        return v;
    }
    // A count of entries of size bytes, 0..limit and small enough to cache.
    int32_t count(int32_t n, int32_t size, int32_t limit = max_block)
    {
        // The tighter of the two limits wins. With entries of 4 bytes 32767 / 4 = 8191 are
        // allowed, as 8192 would take 32768 bytes. The checks count on report not returning:
        // callers go on to use n as an array size and a loop bound.
        const int32_t most = std::min(limit, max_block / size);
        if (n < 0 || n > most)
            table_.report("%d is not in range between 0 and %d.", n, most);
        return n;
    }
    // Gives a zeroed array of n entries from the table's block store, or null without allocating
    // when n is 0 or less. Fields that a text leaves out therefore read as 0, and code that uses
    // an array has to go by its count, since the pointer of an empty one is null.
    template <class T> T* alloc(int32_t n)
    {
        if (n <= 0)
            return nullptr;
        void* where = nullptr;
        table_.alloc_block(&where, n * static_cast<int32_t>(sizeof(T)));
        std::memset(where, 0, static_cast<size_t>(n) * sizeof(T));
        return static_cast<T*>(where);
    }
    // Only the lowest bit of the value counts: 1 and 3 set the flag, 0 and 2 clear it. The other
    // bits of flags are kept, as several keys share one byte.
    void set_flag(uint8_t& flags, uint8_t bit)
    {
        const int32_t v = integer();
        flags = static_cast<uint8_t>((v & 1) ? (flags | bit) : (flags & ~bit));
    }

    void head();
    void levels();
    void key();
    void blur();
    void emitters();
    void collision();
    void interactions(int32_t n);
    void pickables(int32_t n);
    void groups(int32_t n);
    void restrict_areas(int32_t n);
    void physical();
    void light();
    void road();

    ItemRes& table_;
    Filetxt& text_;
    ItemDef& r_;
    ItemDefParts& p_;
    std::string current_;
    const char* token_ = "";
};

// Reads the part whose order is fixed. After AttachBoneName it works one token ahead, because
// Description and ModelLevel may be absent: a token that is not the optional key stays current for
// the step that follows. When the method ends, token_ is the first key for parse().
void ItemDefParser::head()
{
    table_.next_token(text_); // the head key, any name
    r_.item_number = integer();
    expect("ItemClass");
    p_.class_code = transient(table_.next_token(text_));
    expect("ItemType");
    p_.type_code = transient(line(32));
    expect("Code");
    const std::string code = line(128);
    // The name keeps at most 32 characters of the code, and fewer if the field is smaller; the
    // folder below is still worked out from the whole code line.
    std::snprintf(r_.head.name, sizeof r_.head.name, "%.32s", code.c_str());
    std::string folder = "ITEM\\";
    if (r_.item_number >= ItemDef::user_item_number)
        folder = "USERDATA\\";
    else if (const size_t last = code.rfind('\\'); last != std::string::npos)
        folder += code.substr(0, last) + "\\";
    p_.model_folder = transient(folder);
    expect("Model");
    p_.model_file = transient(line(256));
    expect("AttachBoneName");
    r_.attach_bone = static_cast<int16_t>(bone_code(line(256)));

    next();
    if (is(token_, "Description")) {
        p_.description = persistent(with_line_breaks(line(256)));
        next();
    }
    // At this point token_ is the key itself, whether or not a Description came before it. Its
    // line is read and dropped to bring the text to the next key.
    line(256); // the value of a key of any name
    next();
    if (is(token_, "ModelLevel"))
        levels();
}

// Reads the level count and then up to that many model names, each with an optional animation
// name. The count may be 0 up to max_levels inclusive; the bounds matter because it is also the
// index range of level_models and level_anims.
void ItemDefParser::levels()
{
    const int32_t n = integer();
    if (n > ItemDef::max_levels)
        table_.report("Exceed %d model levels.", ItemDef::max_levels);
    if (n < 0)
        table_.report("%d is not in range between 0 and %d.", n, ItemDef::max_levels);
    r_.model_levels = n;
    // No token is read ahead here, so token_ is still "ModelLevel". key() knows no such key and
    // passes over it, and parse() then reads the next one.
    if (n == 0)
        return;
    next();
    for (int32_t i = 0; i < n; ++i) {
        // A token other than ModelName is left unread as the current one, so the remaining rounds
        // do nothing and parse() takes it as its next key. With a count of 3 and only two names,
        // the third level keeps what parse_row's reset gave it.
        if (!is(token_, "ModelName"))
            continue;
        p_.level_models[i] = persistent(line(256));
        next();
        if (is(token_, "AnimName")) {
            p_.level_anims[i] = persistent(line(256));
            next();
        }
    }
}

// Handles one key by reading exactly the values that belong to it. Blocks of several keys have
// their own methods. Apart from those blocks the keys may come in any order, and one that is
// missing leaves its field as it was.
void ItemDefParser::key()
{
    // k points into current_, which next() overwrites. The comparisons are all made before a
    // branch reads ahead, so a new branch must not use k after calling a block method.
    const char* k = token_;
    if (is(k, "BlurVertexCtr")) {
        blur();
    } else if (is(k, "DisplayName")) {
        std::string name = with_line_breaks(line(256));
        // Keeps what follows the last backslash, so ROOM\Chair is shown as Chair. A name without a
        // backslash is kept whole.
        if (const size_t last = name.rfind('\\'); last != std::string::npos)
            name = name.substr(last + 1);
        p_.display_name = persistent(name);
    } else if (is(k, "Tall")) {
        r_.tall = real();
    } else if (is(k, "CameraZoom")) {
        r_.camera_zoom = real();
    } else if (is(k, "Quality") || is(k, "MonthlyMaintenanceCost") || is(k, "HasSurroundingPath")) {
        // These keys carry a number that is read to move past it and is not stored.
        integer();
    } else if (is(k, "Cost")) {
        r_.cost = integer();
    } else if (is(k, "HasEmitter")) {
        // The emitter block is present only after a nonzero value. With 0 the next token is
        // already an ordinary key.
        if (integer() != 0)
            emitters();
    } else if (is(k, "NeedCollision")) {
        set_flag(r_.flags, ItemDef::need_collision);
    } else if (is(k, "CanTransparent")) {
        r_.transparency = integer();
    } else if (is(k, "ModifyCamera")) {
        set_flag(r_.flags, ItemDef::modify_camera);
    } else if (is(k, "HasDye")) {
        set_flag(r_.flags, ItemDef::has_dye);
    } else if (is(k, "NoNeedCheckWithWallItem")) {
        set_flag(r_.flags, ItemDef::no_check_with_wall_item);
    } else if (is(k, "NoNeedCheckWithCeilingItem")) {
        set_flag(r_.flags2, ItemDef::no_check_with_ceiling_item);
    } else if (is(k, "HasAntiPortal")) {
        set_flag(r_.flags, ItemDef::has_anti_portal);
    } else if (is(k, "AntiPortalPercentage")) {
        r_.anti_portal_percentage = short_int();
    } else if (is(k, "EnlargeSceneSector")) {
        set_flag(r_.flags, ItemDef::enlarge_scene_sector);
    } else if (is(k, "RandomStartAnimation")) {
        set_flag(r_.flags, ItemDef::random_start_animation);
    } else if (is(k, "HasPath")) {
        set_flag(r_.flags, ItemDef::has_path);
    } else if (is(k, "ItemUsage")) {
        // A word other than these three leaves usage unchanged.
        const char* v = table_.next_token(text_);
        if (is(v, "BOTH"))
            r_.usage = ItemDef::usage_both;
        else if (is(v, "AI"))
            r_.usage = ItemDef::usage_ai;
        else if (is(v, "MAIN"))
            r_.usage = ItemDef::usage_main;
    } else if (is(k, "Sound") || is(k, "Sound2") || is(k, "Sound3")) {
        const int slot = is(k, "Sound") ? 0 : is(k, "Sound2") ? 1 : 2;
        r_.sounds[slot] = sound_table.find(table_.next_token(text_));
    } else if (is(k, "CollisionType")) {
        collision();
    } else if (is(k, "InteractCount")) {
        interactions(integer());
    } else if (is(k, "PickableItemCount")) {
        pickables(integer());
    } else if (is(k, "PickableGroupCount")) {
        groups(integer());
    } else if (is(k, "RestrictAreaCount")) {
        restrict_areas(integer());
    } else if (is(k, "PhysicalUpdateValueBegin")) {
        physical();
    } else if (is(k, "TextureMaterialChange")) {
        p_.texture_change_code = transient(table_.next_token(text_));
    } else if (is(k, "HasLight")) {
        integer(); // the block follows whatever the value
        light();
    } else if (is(k, "HasSelfIllumination")) {
        r_.self_illumination = signed_byte();
    } else if (is(k, "MessageName")) {
        p_.message_name = persistent(line(256));
    } else if (is(k, "ShadowMapCastingLevel")) {
        r_.shadow_cast_level = integer();
    } else if (is(k, "ShadowMapReceivingLevel")) {
        r_.shadow_receive_level = integer();
    } else if (is(k, "LoadLod")) {
        r_.lod_mask = lod_mask_of(table_.next_token(text_));
    } else if (is(k, "RoadLaneEnabled")) {
        if (integer() != 0)
            road();
    } else if (is(k, "Style")) {
        r_.style = ItemRes::parse_style(table_.next_token(text_));
    } else if (is(k, "LightTimeCode")) {
        p_.light_time_code = transient(table_.next_token(text_));
    } else if (is(k, "DefaultAction")) {
        p_.default_action = persistent(table_.next_token(text_));
    } else if (is(k, "NeedUnlock")) {
        // atoi gives 0 for a token that does not start with a number, so such a value counts as
        // no.
        r_.need_unlock = static_cast<uint8_t>(std::atoi(table_.next_token(text_)));
    } else if (is(k, "ExtraGuestRoomItem")) {
        r_.extra_guest_room = static_cast<uint8_t>(std::atoi(table_.next_token(text_)));
    }
    // Any other token is no key: the next one is read as a key in turn.
}

// Reads the vertex count, then one texture line and three key and value pairs for each vertex: a
// count of 2 means six pairs. A count of 0 ends the block at once, with no texture line.
void ItemDefParser::blur()
{
    const int16_t n = short_int();
    if (n > ItemDef::max_blur_vertices)
        table_.report("Exceed %d blur vertices.", ItemDef::max_blur_vertices);
    if (n < 0)
        table_.report("%d is not in range between 0 and %d.", n, ItemDef::max_blur_vertices);
    r_.blur_vertex_count = n;
    if (n == 0)
        return;
    expect("BlurTextureName");
    std::snprintf(r_.blur_texture, sizeof r_.blur_texture, "%s", line(32).c_str());
    for (int16_t v = 0; v < n; ++v)
        for (int axis = 0; axis < 3; ++axis) {
            table_.next_token(text_); // the coordinate's key, any name
            r_.blur_vertices[v][axis] = real();
        }
}

// Reads one section for each emitter slot; the text must hold all ItemDef::emitters of them, as
// positions, direction and lock type are read for unnamed slots too. The bone name in front is
// optional, with 0 stored when it is missing.
void ItemDefParser::emitters()
{
    next();
    if (is(token_, "EmitterAttachBoneName")) {
        r_.emitter_bone = bone_code(line(256));
        next();
    } else {
        r_.emitter_bone = 0;
    }
    for (int e = 0; e < ItemDef::emitters; ++e) {
        // For the first slot the token was already read while looking for the bone name. Reading
        // again would lose that slot's name key.
        if (e > 0)
            next();
        if (is(token_, "EmitterName")) {
            const std::string name = line(256);
            // NONE leaves the slot without a name, but its position and the other values still
            // follow and must be read.
            if (!is(name.c_str(), "NONE")) {
                p_.emitter_names[e] = persistent(name);
                r_.emitter_name_modes[e] = 0;
            }
        } else if (is(token_, "EmitterNamePrefix")) {
            const std::string prefix = line(256);
            if (!is(prefix.c_str(), "NONE")) {
                p_.emitter_prefixes[e] = persistent(prefix);
                r_.emitter_name_modes[e] = 1;
                // The suffix line exists only when the prefix is a real one. After a prefix of
                // NONE the position comes directly.
                expect("EmitterNameSuffix");
                p_.emitter_suffixes[e] = persistent(line(256));
            }
        }
        r_.emitter_positions[e][0] = real_after("EmitterX");
        r_.emitter_positions[e][1] = real_after("EmitterY");
        r_.emitter_positions[e][2] = real_after("EmitterZ");
        next();
        if (is(token_, "EmitterModelRecno")) {
            uint16_t mask = 0;
            // Each digit from 0 to 5 sets the bit of that number, so "025" gives 1 + 4 + 32 = 37.
            // Other characters are ignored. Without the key the mask is 1, the same as for "0".
            for (const char* c = table_.next_token(text_); *c; ++c)
                if (*c >= '0' && *c <= '5')
                    mask = static_cast<uint16_t>(mask | (1u << (*c - '0')));
            r_.emitter_model_masks[e] = mask;
            next();
        } else {
            r_.emitter_model_masks[e] = 1;
        }
        // The current token is the direction's key, any name.
        r_.emitter_directions[e] = real();
        expect("EmitterLockType");
        r_.emitter_lock_types[e] = signed_byte();
    }
}

// Stores the shape and reads the numbers that belong to it, in the order of the key lists below,
// which is also the order in the record: sphere[3] is the radius, box[0..2] the Inf corner and
// box[3..5] the Sup corner. Any other word gives collision_none, and no numbers are read.
void ItemDefParser::collision()
{
    const char* v = table_.next_token(text_);
    int32_t shape = ItemDef::collision_none;
    if (is(v, "Sphere"))
        shape = ItemDef::collision_sphere;
    else if (is(v, "Box3d"))
        shape = ItemDef::collision_box;
    else if (is(v, "Cylinder"))
        shape = ItemDef::collision_cylinder;
    r_.collision_type = shape;
    static const char* const sphere[] = {"SphereCenterX", "SphereCenterY", "SphereCenterZ",
                                         "SphereRadius"};
    static const char* const box[] = {"Box3dInfX", "Box3dInfY", "Box3dInfZ",
                                      "Box3dSupX", "Box3dSupY", "Box3dSupZ"};
    static const char* const cylinder[] = {"CylinderCenterX", "CylinderCenterY", "CylinderCenterZ",
                                           "CylinderRadius", "CylinderHeight"};
    if (shape == ItemDef::collision_sphere)
        for (int i = 0; i < 4; ++i)
            r_.sphere[i] = real_after(sphere[i]);
    else if (shape == ItemDef::collision_box)
        for (int i = 0; i < 6; ++i)
            r_.box[i] = real_after(box[i]);
    else if (shape == ItemDef::collision_cylinder)
        for (int i = 0; i < 5; ++i)
            r_.cylinder[i] = real_after(cylinder[i]);
}

// Fills the record's fixed-size entries and, under the same index, two lists of type and script
// codes kept in the parts. The range check comes first because a negative n turned into size_t
// would ask assign for an enormous list.
void ItemDefParser::interactions(int32_t n)
{
    count(n, sizeof(ItemInteract));
    r_.interact_count = n;
    p_.interacts = alloc<ItemInteract>(n);
    p_.interact_type_codes.assign(static_cast<size_t>(n), nullptr);
    p_.interact_script_codes.assign(static_cast<size_t>(n), nullptr);
    for (int32_t i = 0; i < n; ++i) {
        ItemInteract& a = p_.interacts[i];
        a.x1 = real_after("InteractX1");
        a.y1 = real_after("InteractY1");
        a.x2 = real_after("InteractX2");
        a.y2 = real_after("InteractY2");
        expect("InteractDir");
        a.direction = degrees();
        expect("InteractGroup");
        const int32_t group = integer();
        // Group masks give group g bit g - 1.
        if (group < 1 || group > 32)
            table_.report("%d is not in range between 1 and 32.", group);
        a.group = group;
        expect("InteractType");
        p_.interact_type_codes[static_cast<size_t>(i)] = transient(table_.next_token(text_));
        expect("InteractScript");
        p_.interact_script_codes[static_cast<size_t>(i)] = transient(table_.next_token(text_));
        // Collects the groups in use: groups 1 and 3 give 1 | 4 = 5. The check above keeps the
        // shift within 0..31, the range a 32-bit value allows.
        r_.group_mask |= 1u << (group - 1);
    }
}

// Reads the places and, beside them, their codes under the same index. The range check guards the
// list sizes as well as the loop.
void ItemDefParser::pickables(int32_t n)
{
    if (n < 0 || n > ItemDef::max_pickables)
        table_.report("Pickable Item Count must be between 0 and 32.");
    r_.pickable_count = n;
    p_.pickables = alloc<ItemPickable>(n);
    p_.pickable_codes.assign(static_cast<size_t>(n), nullptr);
    for (int32_t i = 0; i < n; ++i) {
        ItemPickable& a = p_.pickables[i];
        expect("PickableItemCode");
        p_.pickable_codes[static_cast<size_t>(i)] = transient(table_.next_token(text_));
        next();
        // The direction is optional, so one token is read ahead. Without the key the direction
        // stays 0 from alloc, and the token just read must be the X key. That is why X is tested
        // here instead of through expect, which would read another token.
        if (is(token_, "PickableItemHDir")) {
            a.direction = degrees();
            next();
        }
        if (!is(token_, "PickableItemX"))
            table_.report("Cannot find PickableItemX.");
        a.x = real();
        a.y = real_after("PickableItemY");
    }
}

// Has the same layout as pickables(), but the direction is required and comes after the position,
// so no reading ahead is needed.
void ItemDefParser::groups(int32_t n)
{
    if (n < 0 || n > ItemDef::max_pickables)
        table_.report("Pickable Group Count must be between 0 and 32.");
    r_.group_count = n;
    p_.groups = alloc<ItemPickable>(n);
    p_.group_codes.assign(static_cast<size_t>(n), nullptr);
    for (int32_t i = 0; i < n; ++i) {
        ItemPickable& a = p_.groups[i];
        expect("PickableGroupCode");
        p_.group_codes[static_cast<size_t>(i)] = transient(table_.next_token(text_));
        a.x = real_after("PickableGroupX");
        a.y = real_after("PickableGroupY");
        expect("PickableGroupHDir");
        a.direction = degrees();
    }
}

void ItemDefParser::restrict_areas(int32_t n)
{
    // The limit applies to each of the five arrays by itself, as they are separate blocks with
    // 4-byte entries; up to 8191 areas fit.
    count(n, 4);
    ItemRestrictAreas& a = p_.restrict_areas;
    // The block with the count is made even for 0 areas, while the arrays are then null. A missing
    // block thus means the key never appeared.
    a.block = alloc<ItemRestrictBlock>(1);
    a.block->count = n;
    a.x1 = alloc<float>(n);
    a.y1 = alloc<float>(n);
    a.x2 = alloc<float>(n);
    a.y2 = alloc<float>(n);
    a.type = alloc<int32_t>(n);
    for (int32_t i = 0; i < n; ++i) {
        a.x1[i] = real_after("RestrictAreaX1");
        a.y1[i] = real_after("RestrictAreaY1");
        a.x2[i] = real_after("RestrictAreaX2");
        a.y2[i] = real_after("RestrictAreaY2");
        expect("RestrictAreaType");
        a.type[i] = integer();
    }
}

// Reads pairs of key and value up to the end key, in any order. A key's place in the list is its
// index in physical_values, so MaleFlexibilityUpdateValue fills entry 4. Unknown tokens are
// skipped, and physical is set to 1 even if the block is empty.
void ItemDefParser::physical()
{
    static const char* const keys[] = {
        "BMIUpdateValue",
        "MaleUpperBodyStrengthUpdateValue",
        "MaleMiddleBodyStrengthUpdateValue",
        "MaleLowerBodyStrengthUpdateValue",
        "MaleFlexibilityUpdateValue",
        "FemaleUpperBodyStrengthUpdateValue",
        "FemaleMiddleBodyStrengthUpdateValue",
        "FemaleLowerBodyStrengthUpdateValue",
        "FemaleFlexibilityUpdateValue",
    };
    r_.physical = 1;
    for (next(); !is(token_, "PhysicalUpdateValueEnd"); next())
        for (int i = 0; i < 9; ++i)
            if (is(token_, keys[i])) {
                r_.physical_values[i] = real();
                break;
            }
}

// Reads one light in fixed order into a single block. The two angle keys choose the unit: after HD
// or VD the value is converted from degrees, after any other key it is stored as read.
void ItemDefParser::light()
{
    ItemLightBlock* l = alloc<ItemLightBlock>(1);
    p_.light = l;
    expect("light_type");
    l->type = signed_byte();
    expect("Red");
    l->red = byte();
    expect("Green");
    l->green = byte();
    expect("Blue");
    l->blue = byte();
    expect("Alpha");
    l->alpha = byte();
    next();
    l->h_angle = is(token_, "HD") ? degrees() : real();
    next();
    l->v_angle = is(token_, "VD") ? degrees() : real();
    l->x = real_after("X");
    l->y = real_after("Y");
    l->z = real_after("Z");
    l->att0 = real_after("ATT0");
    l->att1 = real_after("ATT1");
    l->att2 = real_after("ATT2");
    l->radius = real_after("Radius");
    expect("ModifyEffect");
    // The value's last character is not part of the word.
    std::string effect = line(64);
    // pop_back on an empty string is undefined, so an empty line is left alone. It then matches
    // neither word and gives no_attenuation.
    if (!effect.empty())
        effect.pop_back();
    l->attenuation = is(effect.c_str(), "RANDOM_ATTENUATION")   ? ItemLightBlock::random_attenuation
                     : is(effect.c_str(), "LINEAR_ATTENUATION") ? ItemLightBlock::linear_attenuation
                                                                : ItemLightBlock::no_attenuation;
}

// Reads the road points, optional traffic lights and the lanes, in that order. Points and lights
// come as bare groups: a type word, a token to skip, the numbers, then another token to skip.
void ItemDefParser::road()
{
    ItemRoadParts& road = p_.road;
    road.block = alloc<ItemRoadBlock>(1);
    expect("RoadLanePointCount");
    const int32_t points = count(integer(), sizeof(ItemRoadPoint));
    road.block->point_count = points;
    road.points = alloc<ItemRoadPoint>(points);
    for (int32_t i = 0; i < points; ++i) {
        ItemRoadPoint& pt = road.points[i];
        const char* type = table_.next_token(text_);
        if (is(type, "WALKER")) {
            pt.type = ItemRoadPoint::walker;
        } else if (is(type, "CAR")) {
            pt.type = ItemRoadPoint::car;
        } else {
            // Unlike the errors sent through report, this one only shows a box; reading goes on
            // with type 0, so the rest of the point is still consumed.
            error_handler.error_box("Unknown road point type");
            pt.type = 0;
        }
        table_.next_token(text_);
        pt.x = real();
        pt.y = real();
        pt.z = real();
        table_.next_token(text_);
    }

    next();
    // The lights may be missing. In both cases the current token afterwards is the lane count's
    // key: either it was read here in place of the lights, or the next() after the last light
    // fetched it.
    if (is(token_, "RoadLaneTrafficLightCount")) {
        const int32_t lights = count(integer(), sizeof(ItemTrafficLight));
        road.block->light_count = lights;
        road.lights = alloc<ItemTrafficLight>(lights);
        for (int32_t i = 0; i < lights; ++i) {
            ItemTrafficLight& t = road.lights[i];
            const char* type = table_.next_token(text_);
            t.type = is(type, "CAR")      ? ItemTrafficLight::car
                     : is(type, "WALKER") ? ItemTrafficLight::walker
                                          : 0;
            table_.next_token(text_);
            t.x = real();
            t.y = real();
            t.z = real();
            t.direction = degrees();
            table_.next_token(text_);
        }
        next();
    }

    // The current token is the lane count's key, any name.
    const int32_t lanes = count(integer(), sizeof(ItemRoadLane));
    road.block->lane_count = lanes;
    road.lanes = alloc<ItemRoadLane>(lanes);
    road.lane_arrays = alloc<ItemLaneArrays>(lanes);
    for (int32_t j = 0; j < lanes; ++j) {
        ItemRoadLane& lane = road.lanes[j];
        ItemLaneArrays& arrays = road.lane_arrays[j];
        // Lanes are numbered from 1. The option below replaces the number with the always_on mark,
        // so it has to be read after this line.
        lane.number = j + 1;
        // The lane's options may come in any order or not at all. The first token that is neither
        // of them ends the loop and is not lost, as it is the key of the count read next.
        for (next();; next()) {
            if (is(token_, "RoadLaneSetAlwaysOn")) {
                if (integer() != 0)
                    lane.number = ItemRoadLane::always_on;
            } else if (is(token_, "RoadLaneSetTrafficLightCount")) {
                const int32_t k = count(integer(), 4);
                if (k >= 1) {
                    lane.light_count = k;
                    arrays.lights = alloc<int32_t>(k);
                    for (int32_t i = 0; i < k; ++i) {
                        table_.next_token(text_);
                        arrays.lights[i] = integer();
                        table_.next_token(text_);
                    }
                }
            } else {
                break; // the lane point count's key, any name
            }
        }
        // The three arrays run in parallel with n entries each; entry i takes two integers and one
        // speed, with a skipped token before each part.
        const int32_t n = count(integer(), 4);
        lane.point_count = n;
        arrays.from = alloc<int32_t>(n);
        arrays.to = alloc<int32_t>(n);
        arrays.speed = alloc<float>(n);
        for (int32_t i = 0; i < n; ++i) {
            table_.next_token(text_);
            arrays.from[i] = integer();
            arrays.to[i] = integer();
            table_.next_token(text_);
            arrays.speed[i] = real();
        }
    }
}

// The record's own number selects its parts, so r.head.number must be set before the call. The
// parts are emptied and the listed fields zeroed, since the text may leave them out. Other fields
// keep what the record already holds until a key sets them, which a record cleared beforehand
// makes 0.
void ItemRes::parse_row(Filetxt& text, ItemDef& r)
{
    ItemDefParts& p = parts_for(r.head.number);
    p = ItemDefParts{};
    r.model_levels = 0;
    r.lod_mask = 0;
    r.style = 0;
    r.need_unlock = 0;
    r.extra_guest_room = 0;
    ItemDefParser(*this, text, r, p).parse();
}

// Adds one record for each .pro file of the folder, then does the same for each subfolder. The
// folder must end in a backslash because names are simply appended to it; the recursive call adds
// one for that reason.
void ItemRes::scan_pro_files(const char* folder)
{
    const std::string base(folder);
    for (const std::string& name : list_folder(base, "*.pro", false)) {
        if (count >= capacity)
            grow(capacity + 200);
        count++;
        // The record is looked up only after any growth of the table, so the pointer belongs to
        // the storage now in use. It is cleared before its number is written, as the order the
        // other way round would wipe the number.
        uint8_t* r = record(count);
        std::memset(r, 0, sizeof(ItemDef));
        reinterpret_cast<RecordHeader*>(r)->number = static_cast<uint16_t>(count);
        std::snprintf(info_name, sizeof info_name, "%s", name.c_str());
        Filetxt text;
        text.open((base + name).c_str());
        parse_source(text, r);
    }
    for (const std::string& sub : list_folder(base, "*", true))
        scan_pro_files((base + sub + "\\").c_str());
}

void ItemRes::scan_pro_archives(const char* folder)
{
    scan_loose(folder);
}

// The base loading runs first, because scan_pro_files continues from the current count. Without a
// loose folder nothing is added.
void ItemRes::load_source()
{
    ObjectResText::load_source();
    if (const char* loose = loose_folder())
        scan_pro_files(loose);
}
