// The layout text file: the writer (byte for byte the format the game has
// always written) and a strict line reader of it.
#include "rooms/LayoutFile.h"

#include "en/UserFolder.h"
#include "en2d/DialogResSets.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "flow/Game.h"
#include "flow/Profile.h"
#include "grounds/Pool.h"
#include "ilib/ErrorHandler.h"
#include "ilib/Misc.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemDecor.h"
#include "items/ItemDef.h"
#include "items/ItemLights.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"
#include "rooms/Layout.h"
#include "rooms/LayoutArea.h"
#include "rooms/LayoutLibrary.h"
#include "rooms/RoomTables.h"
#include "tables/FirmDefTables.h"
#include "tables/TextureRes.h"
#include "win32/Clock.h"
#include "win32/Dir.h"
#include "win32/FileIo.h"
#include "win32/Path.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <utility>

namespace {

// The writer puts these rules and banners out as they stand, and Reader::exact trims both sides
// before it compares, so the banners' trailing spaces need not survive in a file for the line
// reader to accept it.
constexpr const char* rule67 =
    "-------------------------------------------------------------------";
constexpr const char* rule24 = "------------------------";
constexpr const char* rule23 = "-----------------------";
constexpr const char* layout_banner =
    "----------------------------- Layout ------------------------------ ";
constexpr const char* area_banner = "------ Layout Area ----- ";
constexpr const char* set_banner = "--------- Set --------- ";
// WrittenItem::read spells this text out again as part of a longer literal. If one changes without
// the other, blocks still load, but each goes through the slower line reader.
constexpr const char* item_banner = "--------- Item --------- ";
constexpr const char* pool_banner = "--------- Pool --------- ";
// This is 67,108,864 bytes. LayoutText::load compares with "greater than", so a file of exactly
// this size still loads.
constexpr size_t max_file_bytes = 64u << 20;
constexpr float two_pi = 6.28318530718f;
// Pool tiles come in five kinds; others are skipped.
constexpr int32_t max_tile_kind = 5;

// The attribute makes the compiler check the arguments after the format against it; 2 and 3 are
// the 1-based places of the format and of the first argument.
void put(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

void put(std::string& out, const char* format, ...)
{
    char buf[LayoutFile::max_line + 64];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    // vsnprintf returns the length the whole text would have had, not what it stored. The minimum
    // keeps append within the buffer, so an overlong line is cut at sizeof buf - 1 characters. A
    // negative result, an encoding error, appends nothing.
    if (n > 0)
        out.append(buf, std::min<size_t>(static_cast<size_t>(n), sizeof buf - 1));
}

// "%f" as the "C" locale writes it, whatever locale the program runs in.
std::string fixed6(float v)
{
    // The largest float has 39 digits before the point, so with a sign, the point and six places
    // it takes 47 characters and fits.
    char buf[96];
    const auto r =
        std::to_chars(buf, buf + sizeof buf, static_cast<double>(v), std::chars_format::fixed, 6);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("0.000000");
}

// Texts written on one line: control characters become spaces.
std::string line_text(const char* s, size_t limit)
{
    std::string t;
    for (size_t i = 0; s && s[i] && i < limit; ++i) {
        // The unsigned value matters where char is signed: bytes from 128 up would be negative
        // there, count as less than 32 and turn into spaces. As it is they pass through unchanged.
        const unsigned char c = static_cast<unsigned char>(s[i]);
        t.push_back(c < 32 || c == 127 ? ' ' : static_cast<char>(c));
    }
    return t;
}

// A kind of 0 or one without a row gives an empty code, which find_kind turns back into 0 on
// reading.
std::string kind_code(int32_t kind)
{
    const RoomRow* r = kind > 0 ? room_res.row(kind) : nullptr;
    return r ? line_text(r->head.name, sizeof r->head.name) : std::string();
}

// Texture 0 and a texture without a name are written as "default", and find_texture maps that word
// back to 0, so "no texture chosen" survives a save and a load.
std::string texture_code(int32_t t)
{
    const char* n = t > 0 ? texture_res.record_name(t) : nullptr;
    return n ? line_text(n, LayoutFile::code_size) : std::string("default");
}

// 0..3 for the four right angles, -1 otherwise.
int32_t direction_number(float radians)
{
    // The angle is rounded to one of 256 steps round the circle before it is tested, so float
    // noise of up to half a step, about 0.7 degrees, still counts as a right angle. For example
    // pi/2 gives 64 and direction 1, while 0.8 radians gives 33 and so -1.
    const long steps = std::lround(radians / two_pi * 256.0f);
    // The remainder keeps the sign of a negative number, so 256 is added and the remainder taken
    // again: -pi/2 gives -64, then 192, which is direction 3.
    const int32_t s = static_cast<int32_t>(((steps % 256) + 256) % 256);
    return s % 64 == 0 ? s / 64 : -1;
}

// The inverse of direction_number for 0 to 3. The -1 of an odd direction must not get here, as it
// would become a valid-looking quarter turn backwards; read_sets and read_items drop such entries
// first.
float direction_of(int32_t n)
{
    return static_cast<float>(n) * (two_pi / 4.0f);
}

// The definition's size in cells along the layout's axes at the direction.
void cells_of(const ItemDef& d, int32_t dir, float& w, float& h)
{
    // The box is measured in units of which 32 make a cell. A box of 64 by 32 is 2 by 1 cells at
    // directions 0 and 2, and 1 by 2 at directions 1 and 3. The result may be fractional.
    w = d.box[3] / 32.0f;
    h = d.box[4] / 32.0f;
    if (dir == 1 || dir == 3)
        std::swap(w, h);
}

// The writer asks this as well as the class of the object before it writes a light group.
// apply_groups on the reading side goes by the class of the object alone.
bool is_light(const ItemDef& d)
{
    return d.class_id == 25 && d.type_id != 235 && d.type_id != 424;
}

// The 1-based place in the layout's area list of the area numbered a.
int32_t area_index(const Layout& l, int32_t a)
{
    // Area 0 means no area and skips the loop. The file stores places rather than area numbers
    // because numbers are given out anew on loading; BlockState::area_of_index turns a place back
    // into the new number.
    for (int32_t i = 1; a && i <= l.area_count(); ++i)
        if (l.area_number(i) == a)
            return i;
    return 0;
}

// read_textures expects the three lines in this same order.
void write_textures(std::string& out, int32_t floor_t, int32_t ceiling_t, int32_t wall_t)
{
    put(out, "Floor Texture = %s\n", texture_code(floor_t).c_str());
    put(out, "Ceiling Texture = %s\n", texture_code(ceiling_t).c_str());
    put(out, "Wall Texture = %s\n", texture_code(wall_t).c_str());
}

// ---- reading

std::string_view trim(std::string_view s)
{
    // The writer ends several number lines with a space, as in "Item Number = 12 ", so numbers
    // have to be trimmed before they are parsed.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    return s;
}

// The bounds are inclusive and the whole trimmed text must be the number: an empty text, a plus
// sign or anything after the digits fails. On failure out keeps its old value.
bool whole_int(std::string_view s, int32_t lo, int32_t hi, int32_t& out)
{
    s = trim(s);
    int32_t v = 0;
    // The usual short numbers directly; anything longer the general way.
    const size_t first = !s.empty() && s[0] == '-' ? 1 : 0;
    // Nine digits reach at most 999,999,999, which fits an int32_t, so the loop needs no overflow
    // test. Ten digits or more go to from_chars, which reports a number out of range.
    if (s.size() > first && s.size() - first <= 9) {
        for (size_t i = first; i < s.size(); ++i) {
            if (s[i] < '0' || s[i] > '9')
                return false;
            v = v * 10 + (s[i] - '0');
        }
        if (first)
            v = -v;
        if (v < lo || v > hi)
            return false;
        out = v;
        return true;
    }
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || v < lo || v > hi)
        return false;
    out = v;
    return true;
}

// The writer's "%f" form, an optional minus, at most nine digits, a point
// and one to six places, read without the general parse. With six places
// at most the quotient's rounding to double and then to float lands where
// a direct rounding of the decimal does; any other form answers false.
bool fixed_float(std::string_view s, float& out)
{
    static constexpr double tens[7] = {1.0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
    size_t i = 0;
    const bool minus = !s.empty() && s[0] == '-';
    i += minus;
    // Nine digits and six places make at most 15 digits, below 2^53, so both this integer and the
    // power of ten are exact as doubles and the division is the first step that rounds.
    // "-12.500000" gives 12500000, then 12.5, then -12.5.
    int64_t m = 0;
    const size_t first = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i - first < 9)
        m = m * 10 + (s[i++] - '0');
    // Fails when there is no digit at all, or when a tenth digit follows the nine that were taken.
    if (i == first || (i < s.size() && s[i] >= '0' && s[i] <= '9'))
        return false;
    int32_t places = 0;
    // A text that ends after its whole digits is accepted too and is divided by 1. A point with no
    // digit after it is refused.
    if (i < s.size()) {
        if (s[i++] != '.')
            return false;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9' && places < 6) {
            m = m * 10 + (s[i++] - '0');
            ++places;
        }
        if (places == 0 || i != s.size())
            return false;
    }
    const double v = static_cast<double>(m) / tens[places];
    out = static_cast<float>(minus ? -v : v);
    return true;
}

// Takes the quick path for the writer's own form and the general parse for the rest, such as "1e3"
// or more than six places. Both paths hold the value to 10,000,000 either way, and out changes
// only on success.
bool whole_float(std::string_view s, float& out)
{
    s = trim(s);
    float v = 0.0f;
    if (fixed_float(s, v)) {
        // Nine whole digits can go far past the limit, so the quick path needs its own range test.
        if (std::fabs(v) > 1.0e7f)
            return false;
        out = v;
        return true;
    }
    // from_chars also reads "inf" and "nan", which is why the value is tested for being finite.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v) ||
        std::fabs(v) > 1.0e7f)
        return false;
    out = v;
    return true;
}

bool starts(std::string_view s, std::string_view prefix)
{
    return s.substr(0, prefix.size()) == prefix;
}

// The reading of one file: the text and whether it still holds.
struct Reader
{
    explicit Reader(LayoutText& t) : text(t) {}
    // The reading position lives in the LayoutText, not here, so a second Reader made on the same
    // text goes on where the first stopped. That works only while the first has no line pushed
    // back.
    LayoutText& text;
    // The one line handed back by push_back. There is a single slot, so a second push_back before
    // the next call to next would lose the first line.
    std::string_view pending;
    bool has_pending = false;

    bool next(std::string_view& line)
    {
        if (has_pending) {
            has_pending = false;
            line = pending;
            return true;
        }
        return text.next(line);
    }
    void push_back(std::string_view line)
    {
        pending = line;
        has_pending = true;
    }
    // Both sides are trimmed, so exact("") also accepts a line made only of spaces or tabs.
    bool exact(std::string_view want)
    {
        std::string_view line;
        return next(line) && trim(line) == trim(want);
    }
    // The line is used up even when the prefix does not match, so a mismatch here ends the reading
    // of the file. A line that may be absent has to be taken with next and given back, as
    // read_direction does. The value is returned untrimmed.
    bool value(std::string_view prefix, std::string_view& out)
    {
        std::string_view line;
        if (!next(line) || !starts(line, prefix))
            return false;
        out = line.substr(prefix.size());
        return true;
    }
    bool number(std::string_view prefix, int32_t lo, int32_t hi, int32_t& out)
    {
        std::string_view v;
        return value(prefix, v) && whole_int(v, lo, hi, out);
    }
    bool real(std::string_view prefix, float& out)
    {
        std::string_view v;
        return value(prefix, v) && whole_float(v, out);
    }
    // A code of at most 256 characters.
    bool code(std::string_view prefix, std::string_view& out)
    {
        // The view points into the text being read, so it must not outlive it. Spaces round a code
        // are kept and count as part of it.
        return value(prefix, out) && out.size() <= LayoutFile::code_size;
    }
    // The copying form, for callers that need a terminated string for a table lookup.
    bool code(std::string_view prefix, std::string& out)
    {
        std::string_view v;
        if (!code(prefix, v))
            return false;
        out.assign(v);
        return true;
    }
    // A line of the form "(a,b)" or "(a,b),(c,d)" after the prefix.
    bool pairs(std::string_view prefix, int32_t* values, int n)
    {
        std::string_view v;
        if (!value(prefix, v))
            return false;
        v = trim(v);
        // Even places open a pair and end at a comma, odd ones end at the closing bracket. For
        // "(1,2),(3,4)" the loop strips "(", reads 1 up to the comma and 2 up to ")", then needs
        // the "," and "(" before it reads 3 and 4.
        for (int i = 0; i < n; ++i) {
            if (i % 2 == 0) {
                if (i > 0) {
                    if (v.empty() || v.front() != ',')
                        return false;
                    v.remove_prefix(1);
                }
                if (v.empty() || v.front() != '(')
                    return false;
                v.remove_prefix(1);
            }
            const size_t stop = v.find(i % 2 == 0 ? ',' : ')');
            if (stop == std::string_view::npos ||
                !whole_int(v.substr(0, stop), -LayoutFile::max_size, 2 * LayoutFile::max_size,
                           values[i]))
                return false;
            v.remove_prefix(stop + 1);
        }
        // Anything left after the last bracket makes the line invalid.
        return v.empty();
    }
    // "(x,y)" of two reals.
    bool real_pair(std::string_view prefix, float& x, float& y)
    {
        std::string_view v;
        if (!value(prefix, v))
            return false;
        v = trim(v);
        // The shortest possible pair, "(1,2)", has five characters.
        if (v.size() < 5 || v.front() != '(' || v.back() != ')')
            return false;
        v = v.substr(1, v.size() - 2);
        // The split is at the first comma. A second comma stays in the second half, where
        // whole_float refuses it.
        const size_t comma = v.find(',');
        return comma != std::string_view::npos && whole_float(v.substr(0, comma), x) &&
               whole_float(v.substr(comma + 1), y);
    }
};

// The rate within the kind's price range; the row's fields are packed.
int32_t clamp_price(const RoomRow* row, int32_t rate)
{
    if (!row)
        return rate;
    // std::clamp and std::max take references, which cannot be bound to packed fields, so the
    // prices are copied first.
    const int32_t lo = row->min_price;
    const int32_t hi = row->max_price;
    // std::clamp is undefined when the upper bound is below the lower one. With a minimum of 50
    // and a maximum of 0 the range becomes 50 to 50, and the answer is 50.
    return std::clamp(rate, lo, std::max(lo, hi));
}

// An empty code gives 0 without a lookup, and callers treat 0 as "no such kind".
int32_t find_kind(const std::string& code)
{
    return code.empty() ? 0 : room_res.find(code.c_str());
}

int32_t find_texture(const std::string& code)
{
    return code == "default" || code.empty() ? 0 : texture_res.find(code.c_str());
}

// The three texture lines.
bool read_textures(Reader& r, int32_t t[3])
{
    // The codes are looked up only after all three lines were read, so on failure t is left as it
    // was.
    std::string f, c, w;
    if (!r.code("Floor Texture = ", f) || !r.code("Ceiling Texture = ", c) ||
        !r.code("Wall Texture = ", w))
        return false;
    t[0] = find_texture(f), t[1] = find_texture(c), t[2] = find_texture(w);
    return true;
}

// A section head: empty line, rule, "<key>%d ", rule, empty line.
bool section_head(Reader& r, const char* rule, const char* key, int32_t hi, int32_t& n)
{
    // The first empty line is the one the writer puts before the rule. After a list of blocks
    // there are two empty lines in a row: the first closes the last block and must be read by that
    // block's own reader, the second belongs here.
    return r.exact("") && r.exact(rule) && r.number(key, 0, hi, n) && r.exact(rule) && r.exact("");
}

// What is gathered while one layout block is read; callers make a fresh one for each block. The
// section readers fill it in turn, and later sections depend on what earlier ones stored.
struct BlockState
{
    // Null for a dry run: the lines are parsed and checked and the locks and costs counted, but
    // nothing is built. This is how blocks are passed over and how the questions about locked
    // items and costs are answered.
    Layout* target = nullptr;
    // The kind of the whole layout, set by read_layout_section. The lock tests for sets and items
    // use it even when the item stands in an area of another kind.
    int32_t kind = 0;
    // The sum of the unlock costs of the locked area kinds in the block, each kind counted once.
    int32_t area_cost = 0;
    bool unlock = false;
    // Set as soon as one known set or item of the block is locked. The entry itself is then left
    // out, but reading goes on.
    bool locked = false;
    std::set<int32_t> locked_kinds;
    // The same kinds as locked_kinds in the order they were met, for read_into_firm to unlock
    // after the block has loaded.
    std::vector<int32_t> unlock_kinds;
    // The area made for each of the file's areas, 0 for one skipped: a
    // skipped area must not shift the later ones' items onto others.
    std::vector<int32_t> areas;
    // The item definitions the block's codes named, found again through a
    // small hash table: a layout names a few definitions many times. Each
    // keeps the temporary item of its lines where one serves them all.
    struct NamedDef
    {
        // Kept so that a probe compares the strings only when the full hashes agree.
        uint32_t hash;
        std::string code;
        int32_t def;
        // Null until line_template finds that one item can serve all lines of the definition.
        std::unique_ptr<Item> templ;
    };
    static constexpr size_t most_named = 64;
    std::vector<NamedDef> item_defs;
    // There are twice as many slots as entries, so at least half stay free and the probe in named
    // always reaches a free one and ends.
    int16_t named_slots[2 * most_named] = {}; // 1 + index in item_defs, 0 free
    static uint32_t hash_of(std::string_view code)
    {
        // The 32-bit FNV-1a hash. The cast to uint8_t stops bytes above 127 from being
        // sign-extended before the exclusive or.
        uint32_t h = 2166136261u;
        for (const char c : code)
            h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
        return h;
    }
    // The entry of a code; null for an empty one.
    NamedDef* named(std::string_view code)
    {
        if (code.empty())
            return nullptr;
        const uint32_t h = hash_of(code);
        constexpr size_t mask = 2 * most_named - 1;
        // The table size is a power of two, 128, so the mask does the work of a remainder both
        // here and when the probe wraps round.
        size_t at = h & mask;
        for (; named_slots[at]; at = (at + 1) & mask) {
            NamedDef& e = item_defs[static_cast<size_t>(named_slots[at] - 1)];
            if (e.hash == h && e.code == code)
                return &e;
        }
        // When 64 codes are held the whole table is emptied, with the temporary items it kept, and
        // starts again. Pointers returned earlier are dead from then on, so a caller may use an
        // entry only until its next call of named.
        if (item_defs.size() >= most_named) {
            item_defs.clear();
            std::fill(std::begin(named_slots), std::end(named_slots), int16_t{0});
            // Every slot is free now, so the code goes to its home slot and not to where the probe
            // stopped.
            at = h & mask;
        }
        std::string text(code);
        // The result is stored whatever it is, so a code that names nothing is not looked up again
        // on each of its lines.
        const int32_t def = item_res.find(text.c_str());
        // With room for all entries reserved, push_back never moves them, and the pointer returned
        // for one entry stays good while others are added.
        item_defs.reserve(most_named);
        item_defs.push_back({h, std::move(text), def, nullptr});
        // The size after the push is the new index plus one, which is the form the slots hold.
        named_slots[at] = static_cast<int16_t>(item_defs.size());
        return &item_defs.back();
    }
    // The temporary item of a line of the entry's definition, made and
    // initialised. An item's init makes its pickables and pick groups as
    // items of the list, which takes numbers and would change those the
    // placed items get; a plain item that holds neither made nothing,
    // changes nothing while it is checked and added, and is kept for the
    // definition's next line. Any other is made afresh for every line.
    static Item* line_template(NamedDef& e, std::unique_ptr<Item>& fresh)
    {
        // The returned item belongs either to the entry or to fresh, so the caller has to keep
        // fresh alive for as long as it uses the item.
        if (e.templ)
            return e.templ.get();
        fresh.reset(ItemArray::create_item(e.def));
        if (!fresh)
            return nullptr;
        fresh->init(e.def);
        const Item& made = *fresh;
        // typeid on the reference gives the object's real class, so an item of any class derived
        // from Item is refused as well. Only an exact Item with no pickables and no pick groups is
        // kept.
        if (typeid(made) != typeid(Item) || made.pickables || made.pick_groups)
            return fresh.get();
        e.templ = std::move(fresh);
        return e.templ.get();
    }
    // The area an item or set names by its file index: 0 for none, -1 when
    // that area was skipped or the file has none of the index.
    int32_t area_of_index(int32_t index) const
    {
        if (index == 0)
            return 0;
        // File indices start at 1. With areas of 7, 0 and 9, index 1 gives 7, index 2 gives -1
        // because that area was skipped, and index 4 gives -1 because there is none.
        const size_t i = static_cast<size_t>(index - 1);
        return i < areas.size() && areas[i] ? areas[i] : -1;
    }
};

bool read_layout_section(Reader& r, BlockState& s, char* name_buffer, const Firm* firm)
{
    std::string kind, name;
    if (!r.exact(layout_banner) || !r.code("Layout = ", kind) || !r.code("Layout Name = ", name))
        return false;
    s.kind = find_kind(kind);
    // The layout was made of the header's kind: a block of another would
    // build a layout its own kind never checked.
    if (s.kind == 0 || (s.target && s.target->kind != s.kind))
        return false;
    if (name.size() > LayoutFile::text_size)
        name.resize(LayoutFile::text_size);
    // The caller's buffer must hold text_size + 1 bytes. It receives the name as the file has it,
    // before any change made below to keep names apart.
    if (name_buffer)
        std::snprintf(name_buffer, LayoutFile::text_size + 1, "%s", name.c_str());
    const RoomRow* row = room_res.row(s.kind);
    // The least size is never below 1, so a row that gives 0 cannot let an empty layout through.
    const int32_t min_size = row ? std::max<int32_t>(row->min_size, 1) : 1;
    int32_t w = 0, h = 0, rate = 0;
    int32_t tex[3] = {};
    if (!r.number("Layout Width = ", min_size, LayoutFile::max_size, w) ||
        !r.number("Layout Height = ", min_size, LayoutFile::max_size, h) ||
        !r.number("Layout Rate = ", -1000000, 1000000, rate) || !read_textures(r, tex))
        return false;
    // A dry run stops here, with all lines of the section used up so that the next section can
    // follow.
    if (!s.target)
        return true;
    Layout& l = *s.target;
    if (firm) {
        const int32_t same = firm->find_layout(s.kind, name.c_str(), 0);
        // The lookup may find the layout being filled, which is no clash. Only another layout of
        // the same kind and name makes the firm supply a different name.
        if (same && same != l.number) {
            char unique[LayoutImage::name_size] = {};
            firm->unique_layout_name(name.c_str(), unique, sizeof unique);
            name = unique;
        }
    }
    l.set_name(name.c_str());
    // The corners are inclusive, so a width of 10 runs from 0 to 9. The size must be set before
    // the later sections, since areas, sets and items are all tested against l.width and l.height.
    l.resize(0, 0, w - 1, h - 1);
    l.width = w, l.height = h;
    rate = clamp_price(row, rate);
    l.set_price(rate);
    l.set_floor_texture(tex[0]);
    l.set_ceiling_texture(tex[1]);
    l.set_wall_texture(tex[2]);
    return true;
}

bool read_areas(Reader& r, BlockState& s)
{
    int32_t n = 0;
    if (!section_head(r, rule24, "Layout Area Number = ", 100000, n))
        return false;
    for (int32_t i = 0; i < n; ++i) {
        std::string code;
        int32_t rate = 0, rect[4] = {}, tex[3] = {};
        // The place is added as 0 before anything can go wrong, and is filled in only when the
        // area was really added. Every way of skipping the area therefore leaves the 0 that
        // area_of_index looks for.
        if (s.target)
            s.areas.push_back(0);
        if (!r.exact(area_banner) || !r.code("Layout Area = ", code) ||
            !r.number("Layout Area Rate = ", -1000000, 1000000, rate) ||
            !r.pairs("Layout Area Pos = ", rect, 4) || !read_textures(r, tex) || !r.exact(""))
            return false;
        // Looked up only after all lines of the area were read: a skip in the middle would leave
        // its remaining lines to be taken for the next area.
        const int32_t kind = find_kind(code);
        if (kind == 0)
            continue;
        // Counted before the target is asked for, so a dry run and a real load reach the same
        // cost. insert reports true only for a kind not seen before: two areas of one locked kind
        // with a cost of 500 add 500, not 1000.
        if (game.is_room_type_locked(kind) && s.locked_kinds.insert(kind).second) {
            const RoomRow* row = room_res.row(kind);
            s.area_cost += row ? row->unlock_cost : 0;
            s.unlock_kinds.push_back(kind);
        }
        if (!s.target)
            continue;
        Layout& l = *s.target;
        // Both corners are inclusive, so the second must be below the width and height and not
        // before the first. An area that breaks this is skipped, and the block goes on.
        if (rect[0] < 0 || rect[1] < 0 || rect[2] >= l.width || rect[3] >= l.height ||
            rect[0] > rect[2] || rect[1] > rect[3])
            continue;
        // A local area is tried against the layout first, and a copy goes into the layout only if
        // the check passes, so a refused area leaves nothing to undo.
        LayoutArea probe;
        probe.init(l.number, kind);
        probe.set_rect(rect[0], rect[1], rect[2], rect[3]);
        if (!l.check_area(0, probe))
            continue;
        LayoutArea* a = layout_area_list.get(l.add_area_copy(probe));
        if (!a)
            continue;
        s.areas.back() = a->number;
        // Price and textures are set on the area in the list, because the probe was copied before
        // they were known to it.
        const RoomRow* row = room_res.row(kind);
        a->price = clamp_price(row, rate);
        a->set_floor_texture(tex[0]);
        a->set_ceiling_texture(tex[1]);
        a->set_wall_texture(tex[2]);
    }
    return true;
}

// An optional "<prefix>%d" line of a direction; 0 without it, -1 for a
// number off the four (the item or set is then skipped).
bool read_direction(Reader& r, std::string_view prefix, int32_t& dir)
{
    std::string_view line;
    dir = 0;
    if (!r.next(line))
        return false;
    if (!starts(line, prefix)) {
        // The line belongs to whatever comes next, such as "ItemEnd" or the empty line after a
        // set, so it is given back for that reader.
        r.push_back(line);
        return true;
    }
    int32_t d = 0;
    if (!whole_int(line.substr(prefix.size()), -1000000, 1000000, d))
        return false;
    // A number such as 7 is still a well-formed line, so the file stays readable and only this
    // entry is dropped.
    dir = d >= 0 && d <= 3 ? d : -1;
    return true;
}

// There are two separate locks: the general one, and one that counts only in a layout of kind 1.
// Either is enough, and each is lifted by its own entry in the profile.
bool set_locked(const ItemSetRow& d, int32_t kind)
{
    return (d.need_unlock && !profile.has_item_set(d.head.number)) ||
           (kind == 1 && d.extra_guest_room && !profile.has_extra_item_set(d.head.number));
}

// The same two locks as set_locked, asked of the item's own unlocks.
bool item_locked(const ItemDef& d, int32_t kind)
{
    return (d.need_unlock && !profile.has_item(d.head.number)) ||
           (kind == 1 && d.extra_guest_room && !profile.has_extra_item(d.head.number));
}

// A temporary set of the definition, its members made in the item array,
// copied into the layout when it fits and every member passes the layout's
// placement check; its temporary items go again either way.
void make_set(Layout& l, int32_t def, int32_t area, int32_t x, int32_t y, int32_t dir)
{
    const ItemSetRow* row = item_set_res.row(def);
    if (!row)
        return;
    const float angle = direction_of(dir);
    // The size depends on the direction, so a quarter turn can swap width and height. The last
    // cell is inclusive: a set 3 wide at x 5 ends at 7.
    const int32_t x2 = x + item_set_res.width_for_dir(def, angle) - 1;
    const int32_t y2 = y + item_set_res.height_for_dir(def, angle) - 1;
    // x2 < x catches a width of 0, which would put the last cell one before the first.
    if (x < 0 || y < 0 || x2 < x || y2 < y || x2 >= l.width || y2 >= l.height)
        return;
    ItemSet temp;
    temp.init(def);
    temp.angle1 = angle;
    temp.room_area = area;
    // The numbers of the items really made. A member that could not be made is left out, and the
    // others keep their own places in the set.
    std::vector<int32_t> made;
    for (int32_t i = 0; i < row->members_held(); ++i) {
        const ItemSetMember* m = row->member(i);
        const int32_t n = m ? item_array.add_item(m->def) : 0;
        if (item_array.get(n)) {
            temp.set_item(i, n);
            made.push_back(n);
        }
    }
    temp.set_rect(x, y, x2, y2);
    // A set of which no member could be made is never added.
    bool fits = !made.empty();
    // The area is stored on every member, but once one has failed the costlier position checks of
    // the rest are left out.
    for (int32_t n : made) {
        Item* it = item_array.get(n);
        it->room_area = area;
        if (fits && !l.check_item_position(*it, area, false, false))
            fits = false;
    }
    if (fits)
        l.add_item_set(temp);
    for (int32_t n : made)
        item_array.remove_item(n);
    temp.destroy();
}

bool read_sets(Reader& r, BlockState& s)
{
    int32_t n = 0;
    if (!section_head(r, rule23, "Set Number = ", 100000, n))
        return false;
    for (int32_t i = 0; i < n; ++i) {
        std::string code;
        int32_t index = 0, pos[2] = {}, dir = 0;
        if (!r.exact(set_banner) || !r.code("Set Code = ", code) ||
            !r.number("Set Layout Area Index = ", 0, 100000, index) ||
            !r.pairs("Set Pos = ", pos, 2) || !read_direction(r, "Set Dir = ", dir) || !r.exact(""))
            return false;
        // The lookup waits until the whole set was read, so skipping an unknown set leaves the
        // reader at the start of the next one.
        const int32_t def = code.empty() ? 0 : item_set_res.find(code.c_str());
        const ItemSetRow* d = def ? item_set_res.row(def) : nullptr;
        if (!d)
            continue;
        // Asked in a dry run too, which is what lets layout_uses_locked_items answer without
        // building anything.
        if (set_locked(*d, s.kind)) {
            s.locked = true;
            continue;
        }
        const int32_t area = s.area_of_index(index);
        // A direction of -1 or an area of -1 drops the set. Area 0 is valid and means the set
        // stands in no area.
        if (s.target && dir >= 0 && area >= 0)
            make_set(*s.target, def, area, pos[0], pos[1], dir);
    }
    return true;
}

struct ItemLine
{
    // 1 for an item that belongs to a set. Such items are listed in the file as well but are not
    // made from their own lines.
    int32_t in_set = 0;
    std::string_view code; // within the text
    int32_t index = 0;
    float x = 0, y = 0, z = 0;
    int32_t dir = 0;
    // The optional groups after the direction.
    bool light = false;
    // These values count only when the flag of their group is set.
    float brightness = 0, radius = 0, light_z = 0;
    bool picture = false;
    float picture_z = 0;
    int32_t picture_number = 0;
    bool dyed = false;
    int32_t dye = 0;
};

bool read_item_tail(Reader& r, ItemLine& it)
{
    // word always holds the first line not yet dealt with. Each group reads its own lines and then
    // one line ahead, so the groups may be missing but must keep the order light, picture, dye.
    std::string_view word;
    if (!r.next(word))
        return false;
    word = trim(word);
    if (word == "ItemLight") {
        it.light = true;
        if (!r.real("Item Light Brightness = ", it.brightness) ||
            !r.real("Item Light Radius = ", it.radius) || !r.next(word))
            return false;
        // Older files have no height line.
        if (starts(word, "Item Light Z = ")) {
            // 15 is the length of "Item Light Z = ". Without that line light_z stays 0, and the
            // line already in word is tested as the next group.
            if (!whole_float(word.substr(15), it.light_z) || !r.next(word))
                return false;
        }
        word = trim(word);
    }
    if (word == "ItemPicture") {
        it.picture = true;
        // The range covers both the signed and the unsigned reading of one byte; apply_groups
        // narrows it to a signed one.
        if (!r.real("Item Picture Z = ", it.picture_z) ||
            !r.number("Item Picture No = ", -128, 255, it.picture_number) || !r.next(word))
            return false;
        word = trim(word);
    }
    if (word == "ItemDye") {
        it.dyed = true;
        if (!r.number("Item Dye = ", 0, 65535, it.dye) || !r.next(word))
            return false;
        word = trim(word);
    }
    return word == "ItemEnd" && r.exact("");
}

// The groups of the line on the layout's new item, handed on to the copies
// in its rooms with the flags of the group applied last.
void apply_groups(Layout& l, Item& made, const ItemLine& it)
{
    uint32_t last = 0;
    if (!it.light && !it.picture && !it.dyed)
        return;
    // The cast gives null when the item is not a light, and the group is then ignored rather than
    // failing the file. The picture group works the same way.
    if (auto* light = it.light ? dynamic_cast<ItemLight*>(&made) : nullptr) {
        light->set_brightness(std::clamp(it.brightness, 0.0f, 1.0f));
        light->set_radius(it.radius);
        light->update_light(true);
        light->set_vertical_offset(it.light_z);
        last = Item::settings_light | Item::settings_offset;
    }
    if (auto* picture = it.picture ? dynamic_cast<ItemPainting*>(&made) : nullptr) {
        picture->set_vertical_offset(it.picture_z);
        // The narrowing maps the upper half of the range to negatives: 200 becomes -56, while -56
        // stays as it is.
        picture->set_texture(static_cast<int8_t>(it.picture_number), true);
        last = Item::settings_texture | Item::settings_offset;
    }
    if (it.dyed) {
        made.itemdye_apply(it.dye);
        last = Item::settings_dye;
    }
    if (last)
        l.apply_item_setting(made, last);
}

void make_item(Layout& l, const ItemLine& it, BlockState::NamedDef& named, int32_t area)
{
    const int32_t def_number = named.def;
    const ItemDef* d = item_res.row(def_number);
    if (!d)
        return;
    float w = 0, h = 0;
    cells_of(*d, it.dir, w, h);
    const int32_t x1 = static_cast<int32_t>(std::floor(it.x));
    const int32_t y1 = static_cast<int32_t>(std::floor(it.y));
    // The writer stores the corner of the item's true size, centred in its cells. An item 1.5
    // cells wide in cells 4 to 5 is written as 4.25: x1 is 4, and x2 is the ceiling of 4.25 + 1 -
    // 1, which is 5. At half a cell wide in cell 4 it is also written as 4.25, and both ends come
    // out as 4.
    const int32_t x2 = static_cast<int32_t>(std::ceil(it.x + std::floor(w) - 1.0f));
    const int32_t y2 = static_cast<int32_t>(std::ceil(it.y + std::floor(h) - 1.0f));
    if (x1 < 0 || y1 < 0 || x2 >= l.width || y2 >= l.height || x2 < x1 || y2 < y1)
        return;
    // Holds the item when it cannot be kept with the definition; it must live to the end of the
    // function because templ may point to it.
    std::unique_ptr<Item> fresh;
    Item* templ = BlockState::line_template(named, fresh);
    if (!templ)
        return;
    // A kept template still has the values of the line before, so direction, area, cells and
    // position are all set again before the check.
    templ->angle1 = direction_of(it.dir);
    templ->room_area = area;
    templ->set_rect_fields(x1, y1, x2, y2);
    // The middle of the covered cells: cells 4 to 5 give 9 * 32 / 2 + 16 = 160, the border between
    // them, and cell 4 alone gives 144.
    templ->position = {static_cast<float>((x1 + x2) * 32 / 2 + 16),
                       static_cast<float>((y1 + y2) * 32 / 2 + 16), it.z};
    if (!l.check_item_position(*templ, templ->room_area, false, false))
        return;
    // The groups go onto the item the layout now holds and never onto the template, which would
    // carry them over to the next line of the same definition.
    if (Item* made = item_array.get(l.add_item(*templ)))
        apply_groups(l, *made, it);
}

// An item block exactly as the writer puts it, without optional groups,
// taken in one pass over its lines. Anything else (other spacing, CR LF, a
// missing or odd line, a value out of range) answers false having read
// nothing, and the line reader takes the block as it stands.
class WrittenItem
{
public:
    explicit WrittenItem(std::string_view text) : p_(text.data()), end_(text.data() + text.size())
    {}

    bool read(ItemLine& it)
    {
        // The direction goes into a local first so that the full range can be read and then
        // narrowed as read_direction does. An item turned by an odd angle has no direction line,
        // so it fails here and is left to the line reader, as is one with a light, picture or dye
        // group.
        int32_t dir = 0;
        // The texts between two values are compared as one.
        if (!(text("--------- Item --------- \nItem Set = ") && number(0, 1, '\n', it.in_set) &&
              text("Item Code = ") && code(it.code) && text("Item Layout Area Index = ") &&
              number(0, 100000, ' ', it.index) && text("\nItem Pos = (") && real(',', it.x) &&
              real(')', it.y) && text("\nItem Z = ") && real('\n', it.z) && text("Item Dir = ") &&
              number(-1000000, 1000000, '\n', dir) && text("ItemEnd\n\n")))
            return false;
        it.dir = dir >= 0 && dir <= 3 ? dir : -1;
        return true;
    }
    // The count is valid only after read has succeeded and only for the same text the object was
    // made on; read_items skips that many characters.
    size_t used(std::string_view text) const { return static_cast<size_t>(p_ - text.data()); }

private:
    const char* p_;
    const char* end_;

    // Literal texts, compared in line a word at a time rather than through
    // a library call each: whole words, then one word that ends where the
    // text ends (overlapping the one before), or for a short text the two
    // halves as one smaller word each.
    template <size_t N> bool text(const char (&want)[N])
    {
        constexpr size_t n = N - 1;
        // The length is tested first, so none of the word reads below can go past the end.
        if (static_cast<size_t>(end_ - p_) < n)
            return false;
        if constexpr (n >= 8) {
            size_t i = 0;
            // For the 12 characters of "Item Code = " the loop compares bytes 0 to 7 and the last
            // word covers 4 to 11. With exactly 8 characters the loop does not run and the last
            // word is the whole text.
            for (; i + 8 < n; i += 8)
                if (!same<uint64_t>(p_ + i, want + i))
                    return false;
            if (!same<uint64_t>(p_ + n - 8, want + n - 8))
                return false;
        } else if constexpr (n >= 4) {
            if (!same<uint32_t>(p_, want) || !same<uint32_t>(p_ + n - 4, want + n - 4))
                return false;
        } else if constexpr (n >= 2) {
            if (!same<uint16_t>(p_, want) || !same<uint16_t>(p_ + n - 2, want + n - 2))
                return false;
        } else if constexpr (n == 1) {
            if (*p_ != want[0])
                return false;
        }
        p_ += n;
        return true;
    }
    template <class Word> static bool same(const char* a, const char* b)
    {
        Word x = 0, y = 0;
        // The pointers need not be aligned for a word, so the bytes are copied out instead of
        // being read through a cast pointer.
        std::memcpy(&x, a, sizeof x);
        std::memcpy(&y, b, sizeof y);
        return x == y;
    }
    // The characters up to the stop, which is passed; none past a line end.
    bool token(char stop, std::string_view& out)
    {
        const char* q = p_;
        // A carriage return ends the token as well, so a file with CR LF line ends fails here and
        // goes to the line reader.
        while (q < end_ && *q != stop && *q != '\n' && *q != '\r')
            ++q;
        if (q == end_ || *q != stop)
            return false;
        out = std::string_view(p_, static_cast<size_t>(q - p_));
        p_ = q + 1;
        return true;
    }
    // At most nine digits after an optional minus, then the stop.
    bool number(int32_t lo, int32_t hi, char stop, int32_t& out)
    {
        const char* q = p_;
        const bool minus = q < end_ && *q == '-';
        q += minus;
        const char* first = q;
        // The minimum keeps the bound inside the text when fewer than nine characters are left. A
        // tenth digit is not taken, and since it is not the stop character the number is refused.
        const char* digits_end = first + std::min<ptrdiff_t>(end_ - first, 9);
        int32_t v = 0;
        while (q < digits_end && is_digit(*q))
            v = v * 10 + (*q++ - '0');
        if (q == first || q == end_ || *q != stop)
            return false;
        v = minus ? -v : v;
        if (v < lo || v > hi)
            return false;
        out = v;
        p_ = q + 1;
        return true;
    }
    // The writer's fixed form taken where it stands, then the stop: the
    // value fixed_float gives the same characters.
    bool real(char stop, float& out)
    {
        // The table and the arithmetic must stay the same as in fixed_float, or a value could
        // differ in its last bit depending on which path read its block.
        static constexpr double tens[7] = {1.0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
        const char* q = p_;
        const bool minus = q < end_ && *q == '-';
        q += minus;
        const char* first = q;
        const char* whole_end = first + std::min<ptrdiff_t>(end_ - first, 9);
        int64_t m = 0;
        while (q < whole_end && is_digit(*q))
            m = m * 10 + (*q++ - '0');
        if (q == first || q == end_)
            return false;
        int32_t places = 0;
        if (*q == '.') {
            const char* point = ++q;
            // The writer's six places, taken at once.
            uint32_t six = 0;
            // six_digits loads eight bytes though it uses six, so close to the end of the text the
            // digit loop below is used instead.
            if (end_ - q >= 8 && six_digits(q, six)) {
                // The digits join the whole part as if the point were not there: "4.250000" gives
                // 4 * 1000000 + 250000, which is divided by 1,000,000 to 4.25.
                m = m * 1000000 + six;
                q += 6;
            } else {
                // Shorter forms with one to five places end here. A seventh place is left over and
                // fails the test for the stop character.
                const char* places_end = point + std::min<ptrdiff_t>(end_ - point, 6);
                while (q < places_end && is_digit(*q))
                    m = m * 10 + (*q++ - '0');
            }
            places = static_cast<int32_t>(q - point);
            if (places == 0 || q == end_)
                return false;
        }
        if (*q != stop)
            return false;
        const double v = static_cast<double>(m) / tens[places];
        const float f = static_cast<float>(minus ? -v : v);
        if (std::fabs(f) > 1.0e7f)
            return false;
        out = f;
        p_ = q + 1;
        return true;
    }
    // The cast wraps characters below '0' round to large values, so one comparison tests both ends
    // of the range.
    static bool is_digit(char c) { return static_cast<unsigned char>(c - '0') <= 9; }
    // The six bytes at q, of eight readable, as a number when they are all
    // digits: the eight bytes from the six after two '0's are checked at
    // once (each byte's high half is 3, and stays 3 with 6 added to its low
    // half) and then summed in pairs, fours and eights.
    static bool six_digits(const char* q, uint32_t& out)
    {
        // The word trick relies on the first character being in the lowest byte, so other byte
        // orders take the digits one at a time.
        if constexpr (std::endian::native != std::endian::little) {
            out = 0;
            for (int i = 0; i < 6; ++i) {
                if (!is_digit(q[i]))
                    return false;
                out = out * 10 + static_cast<uint32_t>(q[i] - '0');
            }
            return true;
        }
        uint64_t v = 0;
        std::memcpy(&v, q, sizeof v);
        // The shift drops the two bytes after the six and makes room for two '0's in front, so
        // "250000" is handled as "00250000".
        v = (v << 16) | 0x3030u;
        constexpr uint64_t high = 0xF0F0F0F0F0F0F0F0ull;
        // Adding 6 takes '9', 0x39, to 0x3F, whose high half is still 3, but takes 0x3A to 0x40,
        // so the characters just after '9' fail.
        if (((v & high) | (((v + 0x0606060606060606ull) & high) >> 4)) != 0x3333333333333333ull)
            return false;
        // 2561 is 10 * 256 + 1, so each pair of digits becomes ten times the first plus the
        // second. The next two steps do the same with 100 and 10000: "00250000" becomes 00, 25,
        // 00, 00, then 25 and 0, then 25 * 10000 + 0 = 250000.
        v = ((v & 0x0F0F0F0F0F0F0F0Full) * 2561) >> 8;
        v = ((v & 0x00FF00FF00FF00FFull) * 6553601) >> 16;
        out = static_cast<uint32_t>(((v & 0x0000FFFF0000FFFFull) * 42949672960001ull) >> 32);
        return true;
    }
    bool code(std::string_view& out)
    {
        return token('\n', out) && out.size() <= LayoutFile::code_size;
    }
};

bool read_items(Reader& r, BlockState& s)
{
    int32_t n = 0;
    if (!section_head(r, rule24, "Item Number = ", 1000000, n))
        return false;
    for (int32_t i = 0; i < n; ++i) {
        ItemLine it;
        // rest() begins after any line that was pushed back. With one pending, the quick path
        // would jump over it, so an empty text turns that path off.
        const std::string_view rest = r.has_pending ? std::string_view() : r.text.rest();
        // A failed quick read may have set some fields of it, but the line reader then sets each
        // of those fields again from the same lines. The text itself moves only through skip, so
        // nothing has to be taken back.
        if (WrittenItem w(rest); !rest.empty() && w.read(it))
            r.text.skip(w.used(rest));
        else if (!r.exact(item_banner) || !r.number("Item Set = ", 0, 1, it.in_set) ||
                 !r.code("Item Code = ", it.code) ||
                 !r.number("Item Layout Area Index = ", 0, 100000, it.index) ||
                 !r.real_pair("Item Pos = ", it.x, it.y) || !r.real("Item Z = ", it.z) ||
                 !read_direction(r, "Item Dir = ", it.dir) || !read_item_tail(r, it))
            return false;
        // The entry is used only within this round, as the next call of named may empty the table.
        BlockState::NamedDef* named = s.named(it.code);
        const int32_t def = named ? named->def : 0;
        const ItemDef* d = def ? item_res.row(def) : nullptr;
        if (!d)
            continue;
        if (item_locked(*d, s.kind)) {
            s.locked = true;
            continue;
        }
        // Items of sets were made with their sets.
        const int32_t area = s.area_of_index(it.index);
        // An item of a set still went through the lock test above, so a locked member marks the
        // layout even though nothing is made from its line.
        if (s.target && it.in_set == 0 && it.dir >= 0 && area >= 0)
            make_item(*s.target, it, *named, area);
    }
    return true;
}

struct Tile
{
    // Kind 0 stands for no tile and is what an unknown kind is turned into.
    int32_t kind = 0, variant = 0;
    bool operator==(const Tile&) const = default;
};

// The read tiles laid in rectangles of one kind and variant: a pool
// rebuilds its shapes once a laying, so tile by tile would rebuild them
// once a tile. The shapes come out the same either way.
void lay_tiles(Pool& pool, const std::vector<Tile>& tiles, int32_t w, int32_t h)
{
    // One mark for each cell already covered by a rectangle, in the same row-by-row order as the
    // tiles.
    std::vector<uint8_t> laid(tiles.size(), 0);
    auto at = [w](int32_t col, int32_t row) {
        return static_cast<size_t>(row) * static_cast<size_t>(w) + static_cast<size_t>(col);
    };
    for (int32_t row = 0; row < h; ++row)
        for (int32_t col = 0; col < w; ++col) {
            const Tile t = tiles[at(col, row)];
            if (t.kind == 0 || laid[at(col, row)])
                continue;
            // The rectangle grows to the right as far as it can and then down, by whole rows that
            // match over its full width. With rows "1 1 0" and "1 1 1" of one variant, the first
            // covers columns 0 to 1 of both rows, and the last cell of the second row is laid
            // alone.
            int32_t last_col = col;
            while (last_col + 1 < w && !laid[at(last_col + 1, row)] &&
                   tiles[at(last_col + 1, row)] == t)
                ++last_col;
            int32_t last_row = row;
            for (bool same = true; same && last_row + 1 < h;) {
                for (int32_t c = col; c <= last_col && same; ++c)
                    same = !laid[at(c, last_row + 1)] && tiles[at(c, last_row + 1)] == t;
                if (same)
                    ++last_row;
            }
            for (int32_t y = row; y <= last_row; ++y)
                for (int32_t x = col; x <= last_col; ++x)
                    laid[at(x, y)] = 1;
            int32_t a1 = 0, b1 = 0, a2 = 0, b2 = 0, c1 = 0, d1 = 0, c2 = 0, d2 = 0;
            // The rectangle spans from the cell rectangle of its first tile to that of its last,
            // with the outer edges taken by minimum and maximum.
            pool.tile_cell_rect(col, row, a1, b1, a2, b2);
            pool.tile_cell_rect(last_col, last_row, c1, d1, c2, d2);
            pool.add_tiles(static_cast<uint8_t>(t.kind), static_cast<uint8_t>(t.variant),
                           std::min(a1, c1), std::min(b1, d1), std::max(a2, c2), std::max(b2, d2));
        }
}

bool read_pool(Reader& r, BlockState& s)
{
    // Only the difference between 0 and any other number counts. The layout gets its own pool, so
    // the number of the saved one is not used again.
    int32_t recno = 0;
    if (!section_head(r, rule24, "Pool Recno = ", 1 << 30, recno))
        return false;
    if (recno == 0)
        return true;
    int32_t w = 0, h = 0, x1 = 0, y1 = 0;
    const int32_t most = LayoutFile::max_size / 8 + 1;
    if (!r.exact(pool_banner) || !r.number("Pool Width = ", 0, most, w) ||
        !r.number("Pool Height = ", 0, most, h) ||
        !r.number("Pool Loc X1 = ", -LayoutFile::max_size, LayoutFile::max_size, x1) ||
        !r.number("Pool Loc Y1 = ", -LayoutFile::max_size, LayoutFile::max_size, y1) ||
        !r.exact("Pool Format :"))
        return false;
    // With a target the layout's new pool takes the file's raster; one of
    // another size fails the block. A raster starting outside the layout is
    // read past.
    Pool* pool = nullptr;
    if (s.target && x1 >= 0 && y1 >= 0 && x1 < s.target->width && y1 < s.target->height) {
        pool = pool_sys.get(s.target->get_or_create_pool());
        if (pool)
            pool->move_to(x1, y1);
        // The pool's size is set on the layout's side, so a raster of another size cannot be laid
        // out row by row. The block fails, and read_into_firm then removes the layout.
        if (pool && (pool->width != w || pool->height != h))
            return false;
    }
    std::vector<Tile> tiles;
    if (pool)
        tiles.reserve(static_cast<size_t>(w) * static_cast<size_t>(h));
    // The rows are read and checked even without a pool, since the lines have to be used up before
    // the next block.
    for (int32_t row = 0; row < h; ++row) {
        std::string_view line;
        if (!r.next(line))
            return false;
        // Width entries of "%4d,%d": a kind of at most four characters, a
        // comma and the variant's digits.
        for (int32_t col = 0; col < w; ++col) {
            size_t k = 0;
            while (k < line.size() && line[k] == ' ')
                ++k;
            // Entries follow each other without a separator, so the comma must come within the
            // first four characters or right after them. In "   1,2   3,0" the kind starts at 3,
            // the comma is at 4, the variant is 2, and "   3,0" remains for the next column.
            const size_t kind_end = std::min(line.size(), std::max<size_t>(k, 4));
            const size_t comma = line.find(',', k);
            if (comma == std::string_view::npos || comma > kind_end)
                return false;
            int32_t kind = 0, variant = 0;
            if (!whole_int(line.substr(k, comma - k), 0, 9999, kind))
                return false;
            size_t v = comma + 1;
            while (v < line.size() && line[v] >= '0' && line[v] <= '9' && v - comma <= 6)
                ++v;
            if (!whole_int(line.substr(comma + 1, v - comma - 1), 0, 99999, variant))
                return false;
            line.remove_prefix(v);
            // An unknown kind still takes its place as an empty tile; leaving it out would shift
            // the rest of the raster.
            if (pool)
                tiles.push_back(kind >= 1 && kind <= max_tile_kind ? Tile{kind, variant} : Tile{});
        }
        if (!trim(line).empty())
            return false;
    }
    if (pool)
        lay_tiles(*pool, tiles, w, h);
    return true;
}

bool read_block(Reader& r, BlockState& s, char* name_buffer, const Firm* firm)
{
    // The file's items go in one after another and none moves.
    const Layout::BulkPlacement placing(s.target);
    // The order is that of the file and also a need: the layout's size and kind come first, and
    // the areas must be known before sets and items refer to them by index. The first section to
    // fail stops the rest and leaves a half-filled target, which the caller has to remove.
    return read_layout_section(r, s, name_buffer, firm) && read_areas(r, s) && read_sets(r, s) &&
           read_items(r, s) && read_pool(r, s);
}

bool open_text(const LayoutFile& f, std::unique_ptr<LayoutText>& out)
{
    std::string data;
    if (!LayoutText::load(f.path, data))
        return false;
    out = std::make_unique<LayoutText>(std::move(data));
    return true;
}

// The Windows path under the user folder, as the platform resolves it.
std::string host_path(const char* path)
{
    return plat::resolve_path(path);
}

} // namespace

// ---- the text

bool LayoutText::load(const char* path, std::string& out)
{
    // Read straight from the file: a stream's buffer would split the text
    // into one read of whole blocks and one of the rest.
    const plat::FileHandle h = plat::file_open(path);
    if (h == plat::invalid_file)
        return false;
    // n bytes, fewer at the end of the file or on an error.
    auto read_into = [h](char* at, size_t n) {
        uint32_t got = 0;
        plat::file_read(h, at, static_cast<uint32_t>(n), &got);
        return static_cast<size_t>(got);
    };
    std::string data;
    // The size the file gives read straight into the text; whatever it
    // holds beyond that (it grew meanwhile) a block at a time.
    if (const uint32_t size = plat::file_size(h);
        size != plat::invalid_file_size && size > 0 && size <= max_file_bytes) {
        data.resize(size);
        // The text is cut to what was really read, in case the file gave less than its size
        // promised.
        data.resize(read_into(data.data(), data.size()));
    }
    char buf[65536];
    size_t n = 0;
    bool ok = true;
    // Also reads the whole file when its size was unknown, 0 or above the limit. In the last case
    // the loop stops once the limit is passed, so no more than that is held in memory.
    while ((n = read_into(buf, sizeof buf)) > 0) {
        if (data.size() + n > max_file_bytes) {
            ok = false;
            break;
        }
        data.append(buf, n);
    }
    plat::file_close(h);
    // The caller's string is replaced only on success.
    if (ok)
        out = std::move(data);
    return ok;
}

// ---- the entry

void LayoutFile::clear()
{
    path[0] = 0;
    kinds.clear();
    count = 0;
    name[0] = description[0] = 0;
    layout_type = firm_style = 0;
    time = 0;
}

void LayoutFile::destroy()
{
    // clear keeps the vector's memory, and shrink_to_fit asks for it to be given back.
    kinds.clear();
    kinds.shrink_to_fit();
}

void copy_path260(LayoutFile& entry, const char* text)
{
    // A null text gives an empty path, and one too long for the field is cut.
    std::snprintf(entry.path, sizeof entry.path, "%s", text ? text : "");
}

// ---- writing

void LayoutFile::write_layout(const Layout& l, std::string& out)
{
    out += layout_banner;
    out += '\n';
    put(out, "Layout = %s\n", kind_code(l.kind).c_str());
    put(out, "Layout Name = %s\n",
        line_text(l.name_text().c_str(), LayoutImage::name_size).c_str());
    put(out, "Layout Width = %d\n", l.width);
    put(out, "Layout Height = %d\n", l.height);
    put(out, "Layout Rate = %d\n", l.price);
    write_textures(out, l.floor_texture, l.ceiling_texture, l.wall_texture);

    put(out, "\n%s\nLayout Area Number = %d \n%s\n\n", rule24, l.area_count(), rule24);
    for (int32_t i = 1; i <= l.area_count(); ++i) {
        const LayoutArea* a = l.get_area(i);
        if (!a)
            continue;
        put(out, "%s\n", area_banner);
        put(out, "Layout Area = %s\n", kind_code(a->kind).c_str());
        put(out, "Layout Area Rate = %d\n", a->price);
        put(out, "Layout Area Pos = (%d,%d),(%d,%d)\n", a->x1, a->y1, a->x2, a->y2);
        write_textures(out, a->floor_texture, a->ceiling_texture, a->wall_texture);
        out += '\n';
    }

    put(out, "\n%s\nSet Number = %d \n%s\n\n", rule23, l.item_set_count(), rule23);
    for (int32_t i = 1; i <= l.item_set_count(); ++i) {
        const ItemSet* s = l.get_item_set(i);
        if (!s)
            continue;
        const char* code = item_set_res.record_name(s->def_number);
        put(out, "%s\n", set_banner);
        put(out, "Set Code = %s\n", line_text(code, code_size).c_str());
        put(out, "Set Layout Area Index = %d \n", area_index(l, s->room_area));
        put(out, "Set Pos = (%d,%d)\n", s->x1, s->y1);
        // An angle that is not a right angle gets no line, and the set reads back with direction
        // 0.
        if (const int32_t d = direction_number(s->angle1); d >= 0)
            put(out, "Set Dir = %d\n", d);
        out += '\n';
    }

    put(out, "\n%s\nItem Number = %d \n%s\n\n", rule24, l.item_count(), rule24);
    for (int32_t i = 1; i <= l.item_count(); ++i) {
        const Item* it = l.get_item(i);
        const ItemDef* d = it ? it->def() : nullptr;
        if (!d)
            continue;
        const int32_t dir = direction_number(it->angle1);
        float w = 0, h = 0;
        // Without a right angle the unturned size is used, to match the direction 0 that the
        // reader will assume.
        cells_of(*d, dir < 0 ? 0 : dir, w, h);
        // Half the true width is taken off the middle of the covered cells: cells 4 to 5 have
        // their middle at 5, so an item 1.5 wide is written as 4.25. make_item undoes this.
        const float x = static_cast<float>(it->rect_x1 + it->rect_x2 + 1) / 2.0f - w / 2.0f;
        const float y = static_cast<float>(it->rect_y1 + it->rect_y2 + 1) / 2.0f - h / 2.0f;
        put(out, "%s\n", item_banner);
        put(out, "Item Set = %d\n", it->item_set ? 1 : 0);
        put(out, "Item Code = %s\n", line_text(d->head.name, sizeof d->head.name).c_str());
        put(out, "Item Layout Area Index = %d \n", area_index(l, it->room_area));
        put(out, "Item Pos = (%s,%s)\n", fixed6(x).c_str(), fixed6(y).c_str());
        put(out, "Item Z = %s\n", fixed6(it->position.z).c_str());
        if (dir >= 0)
            put(out, "Item Dir = %d\n", dir);
        if (const auto* light = dynamic_cast<const ItemLight*>(it); light && is_light(*d)) {
            put(out, "ItemLight\n");
            put(out, "Item Light Brightness = %s\n", fixed6(light->brightness).c_str());
            put(out, "Item Light Radius = %s\n", fixed6(light->radius).c_str());
            put(out, "Item Light Z = %s\n", fixed6(light->vertical_offset).c_str());
        } else if (const auto* picture = dynamic_cast<const ItemPainting*>(it);
                   picture && (d->type_id == 42 || d->type_id == 45)) {
            put(out, "ItemPicture\nItem Picture Z = %s\nItem Picture No = %d\n",
                fixed6(picture->vertical_offset).c_str(), picture->texture_number);
        }
        if (it->dye) {
            put(out, "ItemDye\n");
            put(out, "Item Dye = %d\n", static_cast<int>(it->dye->number));
        }
        out += "ItemEnd\n\n";
    }

    const Pool* pool = l.pool ? pool_sys.get(l.pool) : nullptr;
    // A pool number that no longer leads to a pool is written as 0, so the reader does not expect
    // a raster.
    put(out, "\n%s\nPool Recno = %d \n%s\n\n", rule24, pool ? l.pool : 0, rule24);
    if (pool) {
        put(out, "%s\n", pool_banner);
        put(out, "Pool Width = %d\n", static_cast<int16_t>(pool->width));
        put(out, "Pool Height = %d\n", static_cast<int16_t>(pool->height));
        put(out, "Pool Loc X1 = %d\n", pool->origin_x);
        put(out, "Pool Loc Y1 = %d\n", pool->origin_y);
        out += "Pool Format :\n";
        for (int32_t ty = 0; ty < pool->height; ++ty) {
            for (int32_t tx = 0; tx < pool->width; ++tx) {
                const PoolTileModel* t = pool->object_at(ty * pool->width + tx);
                // Each entry pads its kind to four characters, and a cell without a tile becomes "
                // 0,0". read_pool relies on this padding to tell the entries apart.
                put(out, "%4d,%d", t ? t->kind : 0, t ? t->option : 0);
            }
            out += '\n';
        }
    }
    // The empty line that callers read with exact("") between two blocks.
    out += '\n';
}

bool LayoutFile::write_text(int32_t kind, int32_t firm_number, int32_t layout_number,
                            const char* text, std::string& out)
{
    Firm* firm = firm_list.get(firm_number);
    if (!firm)
        return false;
    Layout* single = layout_number ? layout_list.get(layout_number) : nullptr;
    // The string takes 33 characters of the firm's name so that a terminator follows even when the
    // field is full; printing stops at the first zero.
    std::snprintf(name, sizeof name, "%s",
                  single ? single->name_text().c_str() : std::string(firm->name, 33).c_str());
    std::snprintf(description, sizeof description, "%s", text ? text : "");
    time = plat::file_time_utc();
    std::vector<const Layout*> blocks;
    if (single) {
        blocks.push_back(single);
    } else {
        // The firm's layouts go out from the last to the first, and a kind of 0 takes them all.
        for (int32_t n = firm->layout_count(); n >= 1; --n)
            if (const Layout* l = firm->get_layout(n); l && (kind == 0 || l->kind == kind))
                blocks.push_back(l);
    }
    count = static_cast<int32_t>(blocks.size());
    kinds.clear();
    for (const Layout* l : blocks)
        kinds.push_back(l->kind);
    layout_type = kind;
    const FirmTypeRow* type = firm->type_record();
    firm_style = type ? static_cast<int32_t>(type->style_flags) : 0;

    out.clear();
    put(out, "Version %d\n%s\n", 1, rule67);
    put(out, "Layout Number = %d\n", count);
    // One line per block, in the order the blocks follow. read_into_firm needs this, since it
    // makes a layout of the n-th kind before it reads the n-th block.
    for (const Layout* l : blocks)
        put(out, "Layout = %s\n", kind_code(l->kind).c_str());
    put(out, "Name = %s\n", line_text(name, text_size).c_str());
    put(out, "Description = %s\n", line_text(description, text_size).c_str());
    put(out, "Layout Type = %d\n", layout_type);
    put(out, "Layout Firm Style = %d\n", firm_style);
    put(out, "%s\n\n", rule67);
    for (const Layout* l : blocks)
        write_layout(*l, out);
    return true;
}

namespace {

// The error box of a failed save, with its sentence from the texts.
bool report_write_failure()
{
    // A missing text still brings up the box, with an empty sentence. The answer is false so that
    // write can return it directly.
    TextCollection::Entry* e = nullptr;
    const char* text =
        dialog_res_sets.texts.find("SAVELAY", "WriteFailed", e) && e && e->text ? e->text : "";
    error_handler.error_box("%s", text);
    return false;
}

} // namespace

bool LayoutFile::write(int32_t kind, int32_t firm, int32_t layout, const char* text)
{
    // A refused write keeps the entry telling what the old file holds.
    const LayoutFile kept = *this;
    if (write_file(kind, firm, layout, text))
        return true;
    *this = kept;
    return report_write_failure();
}

bool LayoutFile::write_file(int32_t kind, int32_t firm, int32_t layout, const char* text)
{
    if (std::strlen(path) >= static_cast<size_t>(path_size))
        return false;
    std::string body;
    if (!write_text(kind, firm, layout, text, body))
        return false;
    const std::string target = host_path(path);
    const size_t slash = target.rfind('/');
    // A path without a slash is saved in the current folder.
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash);
    plat::create_folder(folder.c_str());
    // Free space of the target's own folder; an old file counts as free.
    if (uint64_t free_bytes = 0; plat::disk_free_bytes(folder.c_str(), &free_bytes)) {
        uint64_t old_bytes = 0;
        plat::file_size_of(target.c_str(), &old_bytes);
        // Both sizes are counted in KB and at least 1000 must be left: 900 free plus an old file
        // of 200 passes, 900 alone does not. If the free space cannot be learned the test is left
        // out.
        const uint64_t free_kb = (free_kb_for_tests >= 0 ? static_cast<uint64_t>(free_kb_for_tests)
                                                         : free_bytes / 1024) +
                                 old_bytes / 1024;
        if (free_kb < 1000)
            return false;
    }
    // The text goes to a second file in the same folder, which takes the target's name only once
    // it is complete. Until then the old file stays as it was.
    const std::string temp = target + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f)
        return false;
    const bool wrote = std::fwrite(body.data(), 1, body.size(), f) == body.size();
    // Buffered bytes may be written only on closing, so a full disk can show up here first, and
    // closing has to succeed before the rename.
    const bool closed = std::fclose(f) == 0;
    const bool renamed = wrote && closed && std::rename(temp.c_str(), target.c_str()) == 0;
    if (!renamed)
        std::remove(temp.c_str());
    plat::forget_folder_listings();
    return renamed;
}

// ---- reading

bool LayoutFile::read_header()
{
    std::unique_ptr<LayoutText> t;
    return open_text(*this, t) && read_header(*t);
}

bool LayoutFile::read_header(LayoutText& text)
{
    Reader r{text};
    std::string_view v;
    int32_t version = 0, n = 0;
    if (!r.number("Version ", 0, 1000000, version) || !r.exact(rule67) ||
        !r.number("Layout Number = ", 1, max_layouts, n))
        return false;
    // Everything is read into locals and stored at the end, so a broken header leaves the entry
    // unchanged.
    std::vector<int32_t> read_kinds;
    for (int32_t i = 0; i < n; ++i) {
        std::string code;
        if (!r.code("Layout = ", code))
            return false;
        // An unknown kind is kept as 0 so that later kinds keep their places. The file can still
        // be listed, but read_into_firm refuses that block.
        read_kinds.push_back(find_kind(code));
    }
    int32_t type = 0, style = 0;
    if (!r.value("Name = ", v))
        return false;
    const std::string read_name(v.substr(0, text_size));
    if (!r.value("Description = ", v))
        return false;
    const std::string read_description(v.substr(0, text_size));
    if (!r.number("Layout Type = ", -1000000, 1000000, type) ||
        !r.number("Layout Firm Style = ", -1000000, 1000000, style) || !r.exact(rule67) ||
        !r.exact(""))
        return false;
    kinds = std::move(read_kinds);
    count = n;
    std::snprintf(name, sizeof name, "%s", read_name.c_str());
    std::snprintf(description, sizeof description, "%s", read_description.c_str());
    layout_type = type;
    firm_style = style;
    return true;
}

bool LayoutFile::read_into_firm(int32_t firm, int32_t n, int32_t& out_layout, char* name_buffer)
{
    std::unique_ptr<LayoutText> t;
    // The firm is checked first, so no file is read for a firm that does not exist.
    return firm_list.get(firm) && open_text(*this, t) &&
           read_into_firm(*t, firm, n, out_layout, name_buffer);
}

bool LayoutFile::read_into_firm(LayoutText& text, int32_t firm_number, int32_t n,
                                int32_t& out_layout, char* name_buffer)
{
    out_layout = 0;
    Firm* firm = firm_list.get(firm_number);
    if (!firm || !read_header(text))
        return false;
    // The text now stands just after the header, and read_header leaves no line pushed back, so a
    // new reader starts at the first block.
    Reader r{text};
    // Blocks have no stored length, so those before the n-th are read in full as dry runs just to
    // get past them. With n outside 1 to count no layout is made, out_layout stays 0, and true
    // only tells that the file could be read.
    for (int32_t i = 1; i <= count; ++i) {
        BlockState s;
        if (i == n) {
            if (kinds[static_cast<size_t>(i - 1)] == 0)
                return false;
            out_layout = firm->new_layout(kinds[static_cast<size_t>(i - 1)]);
            s.target = layout_list.get(out_layout);
            if (!s.target) {
                out_layout = 0;
                return false;
            }
        }
        if (!read_block(r, s, name_buffer, firm)) {
            // Takes away the half-filled layout with what was put into it. For blocks that are
            // only passed over out_layout is still 0, and nothing is removed.
            if (out_layout)
                firm->remove_layout(out_layout);
            out_layout = 0;
            return false;
        }
        if (i == n) {
            // The locked area kinds are paid for once the block has loaded.
            for (int32_t k : s.unlock_kinds)
                game.unlock_room_type(k, 1);
            return true;
        }
        // The empty line may be missing after the last block but not between two.
        if (!r.exact(""))
            return i == count;
    }
    return true;
}

int32_t LayoutFile::firm_has_layout(int32_t firm, int32_t n, char* name_buffer)
{
    std::unique_ptr<LayoutText> t;
    return firm_list.get(firm) && open_text(*this, t) ? firm_has_layout(*t, firm, n, name_buffer)
                                                      : 0;
}

int32_t LayoutFile::firm_has_layout(LayoutText& text, int32_t firm_number, int32_t n,
                                    char* name_buffer)
{
    const Firm* firm = firm_list.get(firm_number);
    if (!firm || !read_header(text))
        return 0;
    Reader r{text};
    char scratch[text_size + 1] = {};
    for (int32_t i = 1; i <= count; ++i) {
        BlockState s;
        if (i == n) {
            // Kind and name stand at the top of the block, so its areas, items and pool need not
            // be read. No firm is passed, and the name stays as the file has it.
            if (!read_layout_section(r, s, scratch, nullptr))
                return 0;
            if (name_buffer)
                std::snprintf(name_buffer, text_size + 1, "%s", scratch);
            // The number of the firm's layout with the same kind and name, and 0 if it has none.
            // The failures above return 0 as well, so a caller cannot tell the two apart.
            return firm->find_layout(s.kind, scratch, 0);
        }
        if (!read_block(r, s, nullptr, nullptr) || !r.exact(""))
            return 0;
    }
    return 0;
}

int32_t LayoutFile::layout_uses_locked_items(int32_t firm, int32_t n)
{
    std::unique_ptr<LayoutText> t;
    return firm_list.get(firm) && open_text(*this, t) ? layout_uses_locked_items(*t, firm, n) : 0;
}

int32_t LayoutFile::layout_uses_locked_items(LayoutText& text, int32_t firm, int32_t n)
{
    if (!firm_list.get(firm) || !read_header(text))
        return 0;
    Reader r{text};
    for (int32_t i = 1; i <= count && i <= n; ++i) {
        BlockState s;
        if (!read_block(r, s, nullptr, nullptr))
            return 0;
        // The n-th block has been read to its end here, because a locked item may come last. A
        // file that cannot be read gives 0, just like a layout without locked items.
        if (i == n)
            return s.locked ? 1 : 0;
        if (!r.exact(""))
            return 0;
    }
    return 0;
}

bool LayoutFile::layout_locked_area_cost(int32_t firm, int32_t n, int32_t& cost)
{
    std::unique_ptr<LayoutText> t;
    // Cleared before the file is opened, so the caller finds 0 when the firm or the file is
    // missing.
    cost = 0;
    return firm_list.get(firm) && open_text(*this, t) && layout_locked_area_cost(*t, firm, n, cost);
}

bool LayoutFile::layout_locked_area_cost(LayoutText& text, int32_t firm, int32_t n, int32_t& cost)
{
    cost = 0;
    if (!firm_list.get(firm) || !read_header(text))
        return false;
    Reader r{text};
    for (int32_t i = 1; i <= count && i <= n; ++i) {
        BlockState s;
        if (!read_block(r, s, nullptr, nullptr))
            return false;
        if (i == n) {
            cost = s.area_cost;
            // False means either that nothing has to be paid or that the block could not be read;
            // cost is 0 in both cases.
            return cost > 0;
        }
        if (!r.exact(""))
            return false;
    }
    return false;
}

// ---- file names

std::string LayoutFile::prefix_of(int32_t kind)
{
    const RoomRow* row = kind > 0 ? room_res.row(kind) : nullptr;
    const char* word = row ? row->name : "ALL";
    std::string p;
    // Only letters and digits are taken, four at most, with small letters made capital: a name
    // "Big Room" gives "BIGR".
    for (size_t i = 0; word[i] && i < sizeof row->name && p.size() < 4; ++i) {
        char c = word[i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            p.push_back(c);
    }
    // Filled up to five characters, so there is always at least one underscore before the number:
    // "BIGR_", or "ALL__" when there is no kind.
    while (p.size() < 5)
        p.push_back('_');
    return p;
}

void LayoutFile::make_new_path(LayoutFile& entry, const char* folder, const char* extension,
                               int32_t kind)
{
    const std::string relative =
        std::string(folder && *folder ? folder : "SAVE\\LAYOUT") + "\\" + prefix_of(kind);
    const std::string start = std::string(user_folder) + relative;
    std::vector<int32_t> used;
    // The numbers in use come from the entries of the library and not from a look at the disk.
    for (int32_t n = 1; n <= layout_library.count(); ++n) {
        const LayoutFile* f = layout_library.get(n);
        if (!f || strncasecmp(f->path, start.c_str(), start.size()) != 0)
            continue;
        int32_t v = 0;
        const char* p = f->path + start.size();
        // At most nine digits are taken, so v cannot overflow. A name with no digit after the
        // prefix counts as 0, which blocks no number.
        for (int k = 0; *p >= '0' && *p <= '9' && k < 9; ++p, ++k)
            v = v * 10 + (*p - '0');
        used.push_back(v);
    }
    std::sort(used.begin(), used.end());
    // Finds the lowest free number from 1 up, which needs the sorted order: 1, 2 and 4 give 3.
    // Duplicates and zeros are passed over, so 0, 1, 1 and 2 also give 3.
    int32_t next = 1;
    for (int32_t v : used)
        if (v == next)
            ++next;
    char number[16];
    // At least three digits, so 7 becomes "007", while 1000 keeps its four.
    std::snprintf(number, sizeof number, "%03d", next);
    copy_path260(entry, (start + number + (extension ? extension : "")).c_str());
}
