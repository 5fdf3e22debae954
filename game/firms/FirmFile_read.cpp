// The firm file's checked reader: the whole ".frm" is parsed and every value
// range-checked against the target firm's floors first; only then are the
// ".lay" layouts added and the floors rebuilt from what was read.
#include "firms/FirmFile.h"

#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "floors/Floor.h"
#include "grounds/Pool.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "items/ItemLights.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"
#include "rooms/Layout.h"
#include "tables/FirmDefTables.h"
#include "tables/TextureRes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

namespace {

// Parses a firm file into plain records and then replays them onto a firm. Lines hands out the
// text, Parser turns it into a HeaderRead and one FloorRead per floor, with codes looked up as
// record numbers, and the place functions apply those records. The i-th block of a section belongs
// to the i-th floor of floors_of(), so parsing and placing must share one floor list. A bad line
// ends the parse with a message, whereas a set, item or room that does not fit its floor is
// skipped while placing.
constexpr std::string_view rule67 =
    "-------------------------------------------------------------------";
constexpr std::string_view rule24 = "------------------------";
constexpr std::string_view rule23 = "-----------------------";
// The trailing blank here and in the banners need not be in the file, as a blank in a pattern also
// matches nothing.
constexpr std::string_view floor_rule =
    "----------------------------- Floor ------------------------------ ";
constexpr std::string_view set_banner = "--------- Set --------- ";
constexpr std::string_view item_banner = "--------- Item --------- ";
constexpr std::string_view room_banner = "--------- Room --------- ";
constexpr std::string_view pool_banner = "--------- Pool --------- ";
constexpr float two_pi = 6.28318530718f;
// The highest tile kind a pool row may hold; 0 is a cell without a tile.
constexpr int32_t pool_kinds = 5;

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

// The text after a label; a blank in the label matches any run of white
// space (none too), everything else literally.
bool after_label(std::string_view line, std::string_view label, std::string_view& rest)
{
    size_t i = 0;
    // The label "Floor No = " fits "Floor No=3" and leaves "3". The blank that ends a label also
    // swallows the blanks before a value, while those after the value stay in rest.
    for (char c : label) {
        if (c == ' ') {
            while (i < line.size() && is_blank(line[i]))
                ++i;
        } else if (i < line.size() && line[i] == c) {
            ++i;
        } else {
            return false;
        }
    }
    rest = line.substr(i);
    return true;
}

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && is_blank(s.back()))
        s.remove_suffix(1);
    while (!s.empty() && is_blank(s.front()))
        s.remove_prefix(1);
    return s;
}

bool whole_int(std::string_view s, int64_t lo, int64_t hi, int32_t& out)
{
    s = trimmed(s);
    int64_t v = 0;
    // Parsed in 64 bits and range-checked before narrowing, so lo and hi must fit int32_t. The
    // number has to fill the trimmed text: "12x" stops at the x and is refused, and so is "+5", as
    // from_chars takes no plus sign.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || v < lo || v > hi)
        return false;
    out = static_cast<int32_t>(v);
    return true;
}

bool whole_float(std::string_view s, float& out)
{
    s = trimmed(s);
    double v = 0;
    // from_chars also accepts "inf" and "nan", hence the isfinite test; magnitudes above ten
    // million are refused as well.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v) ||
        std::fabs(v) > 1.0e7)
        return false;
    out = static_cast<float>(v);
    return true;
}

// "(x,y)", blanks allowed around the numbers.
bool pair_of(std::string_view s, int32_t& x, int32_t& y)
{
    s = trimmed(s);
    // The shortest pair, "(1,2)", has 5 characters.
    if (s.size() < 5 || s.front() != '(' || s.back() != ')')
        return false;
    s = s.substr(1, s.size() - 2);
    // Split at the first comma; a second one ends up in the y part, which whole_int() then
    // refuses. On failure x may already be written, so a caller must not use it.
    const size_t comma = s.find(',');
    return comma != std::string_view::npos && whole_int(s.substr(0, comma), -1 << 30, 1 << 30, x) &&
           whole_int(s.substr(comma + 1), -1 << 30, 1 << 30, y);
}

// The text's lines without their ends (LF or CR LF; a last line without
// its end counts), blank lines passed over, with their numbers.
class Lines
{
public:
    // Holds a reference and hands out views into the text, so the string must outlive this object
    // and the lines taken from it.
    explicit Lines(const std::string& text) : text_(text) {}

    // Looks without consuming: a held line is handed out again until next() releases it.
    // line_number() already counts a peeked line.
    bool peek(std::string_view& line)
    {
        if (!fill())
            return false;
        line = current_;
        return true;
    }
    bool next(std::string_view& line)
    {
        if (!peek(line))
            return false;
        held_ = false;
        return true;
    }
    int32_t line_number() const { return number_; }
    bool too_long() const { return too_long_; }
    bool at_end() { return !fill(); }

private:
    bool fill()
    {
        while (!held_) {
            // An overlong line stops the reader for good and looks like the end of the text to
            // peek() and next(); too_long() tells the two apart.
            if (pos_ >= text_.size() || too_long_)
                return false;
            size_t end = text_.find('\n', pos_);
            if (end == std::string::npos)
                end = text_.size();
            std::string_view l(text_.data() + pos_, end - pos_);
            // May end up one past the text's size after a last line without LF, which the >= test
            // above covers.
            pos_ = end + 1;
            ++number_;
            if (!l.empty() && l.back() == '\r')
                l.remove_suffix(1);
            if (l.size() > static_cast<size_t>(FirmFile::max_line)) {
                too_long_ = true;
                return false;
            }
            if (trimmed(l).empty())
                continue;
            current_ = l;
            held_ = true;
        }
        return true;
    }

    const std::string& text_;
    size_t pos_ = 0;
    int32_t number_ = 0;
    std::string_view current_;
    bool held_ = false;
    bool too_long_ = false;
};

struct SetRead
{
    int32_t def = 0; // 0: its code names no set
    int32_t x = 0, y = 0, dir = 0;
};

// Items with in_set are read and checked but not placed, because place_set() makes a set's members
// itself. brightness and radius have a meaning only when light is set.
struct ItemRead
{
    bool in_set = false;
    int32_t def = 0;
    int32_t x = 0, y = 0, dir = 0;
    float z = 0.0f;
    bool light = false;
    float brightness = 0.0f, radius = 0.0f;
};

// The layout stays a name here, since the new layouts get their numbers after the whole text has
// been accepted.
struct RoomRead
{
    std::string layout;
    int32_t x = 0, y = 0, dir = 0;
};

// recno 0 means a floor without a pool, and the rest is then left at zero. The tile in column tx
// and row ty is at index ty * width + tx in both vectors.
struct PoolRead
{
    int32_t recno = 0;
    int32_t width = 0, height = 0, x1 = 0, y1 = 0;
    std::vector<uint8_t> kinds, options; // row by row
};

// The textures are in the order floor, ceiling, inner wall, outer wall, wall top, which the labels
// in floor_block() and the setters in build_firm_text() share.
struct FloorRead
{
    int32_t textures[5] = {};
    std::vector<SetRead> sets;
    std::vector<ItemRead> items;
    std::vector<RoomRead> rooms;
    PoolRead pool;
};

struct HeaderRead
{
    std::string code, name, description;
};

// The parse of one ".frm": fails at the first line that does not fit.
class Parser
{
public:
    // Keeps references to the text and the error string, so both must outlive the parser; fail()
    // writes into the caller's string directly.
    Parser(const std::string& text, std::string& error, const char* path)
        : lines_(text), error_(error), path_(path)
    {}

    // Must run before body(), as both go on from the same line position. The version has to be a
    // number in range but is not used further.
    bool header(HeaderRead& h)
    {
        int32_t version = 0;

        return number("Version ", 0, 1 << 30, version) && exact(rule67) &&
               text("Code = ", FirmFile::code_size, h.code) &&
               text("Name = ", FirmFile::text_size, h.name) &&
               text("Description = ", FirmFile::text_size, h.description) && exact(rule67);
    }

    // The file is grouped by section, not by floor: with two floors it holds two floor blocks,
    // then two set sections, two item sections and so on. The number of blocks expected comes from
    // floors, so a file written for another number of floors runs into a divider that does not
    // match.
    bool body(const std::vector<Floor*>& floors, std::vector<FloorRead>& out)
    {
        out.assign(floors.size(), FloorRead{});
        for (size_t i = 0; i < floors.size(); ++i)
            if (!floor_block(out[i]))
                return false;
        for (size_t i = 0; i < floors.size(); ++i)
            if (!sets_block(*floors[i], out[i]))
                return false;
        for (size_t i = 0; i < floors.size(); ++i)
            if (!items_block(*floors[i], out[i]))
                return false;
        for (size_t i = 0; i < floors.size(); ++i)
            if (!rooms_block(*floors[i], out[i]))
                return false;
        for (size_t i = 0; i < floors.size(); ++i)
            if (!pool_block(*floors[i], out[i].pool))
                return false;
        std::string_view rest;
        // peek() is false both at the end of the text and at an overlong line, so the flag below
        // decides which it was.
        if (lines_.peek(rest))
            return fail("text after the last section");
        return !lines_.too_long() || fail("a line too long");
    }

private:
    bool fail(const char* why)
    {
        // The first message wins, so a later failure cannot hide the line that caused it. The
        // false result lets callers write "check || fail(...)".
        if (error_.empty()) {
            char where[64];
            std::snprintf(where, sizeof where, ", line %d: ", lines_.line_number());
            error_ = std::string(path_ ? path_ : "") + where + why;
        }
        return false;
    }
    bool exact(std::string_view pattern)
    {
        std::string_view line, rest;
        if (!lines_.next(line) || !after_label(line, pattern, rest) || !trimmed(rest).empty())
            return fail("a divider or label does not match");
        return true;
    }
    // Tests for an optional line without taking it; a caller that goes on must still consume the
    // line.
    bool peek_is(std::string_view pattern)
    {
        std::string_view line, rest;
        return lines_.peek(line) && after_label(line, pattern, rest) && trimmed(rest).empty();
    }
    bool peek_label(std::string_view label)
    {
        std::string_view line, rest;
        return lines_.peek(line) && after_label(line, label, rest);
    }
    bool value(std::string_view label, std::string_view& rest)
    {
        std::string_view line;
        if (!lines_.next(line) || !after_label(line, label, rest))
            return fail("a label does not match");
        return true;
    }
    bool text(std::string_view label, size_t limit, std::string& out)
    {
        std::string_view v;
        if (!value(label, v))
            return false;
        // The limit is in bytes and includes blanks at the end of the value, which are kept. For
        // the name and description it equals their buffers less the terminator, so neither is cut
        // when copied.
        if (v.size() > limit)
            return fail("a text too long");
        for (char c : v)
            if (static_cast<unsigned char>(c) < 32 && c != '\t')
                return fail("a control character");
        out.assign(v);
        return true;
    }
    bool number(std::string_view label, int64_t lo, int64_t hi, int32_t& out)
    {
        std::string_view v;
        return value(label, v) && (whole_int(v, lo, hi, out) || fail("a number out of range"));
    }
    bool real(std::string_view label, float& out)
    {
        std::string_view v;
        return value(label, v) && (whole_float(v, out) || fail("a bad number"));
    }
    bool cell(std::string_view label, const Floor& f, int32_t& x, int32_t& y)
    {
        std::string_view v;
        if (!value(label, v) || !(pair_of(v, x, y) || fail("a bad position")))
            return false;
        // The bounds are those of the target floor, so a file can pass for one firm and be refused
        // for another with smaller floors.
        if (x < 0 || y < 0 || x >= f.width || y >= f.height)
            return fail("a position outside the floor");
        return true;
    }
    // The line may be missing, which means 0; if its label is there, the value must be a quarter
    // turn from 0 to 3.
    bool direction(std::string_view label, int32_t& dir)
    {
        dir = 0;
        return !peek_label(label) || number(label, 0, 3, dir);
    }
    // The floor number must read as a number, but the order of the blocks decides which floor a
    // section is for. count takes whatever the next line holds: a number of entries or, for pools,
    // the record number.
    bool section_head(std::string_view rule, std::string_view label, int32_t& count)
    {
        int32_t floor_no = 0;
        return exact(rule) && number("Floor No = ", -(1 << 30), 1 << 30, floor_no) &&
               number(label, 0, 1 << 30, count) && exact(rule);
    }

    bool floor_block(FloorRead& out)
    {
        static constexpr std::string_view labels[5] = {
            "Floor Texture = ", "Ceiling Texture = ", "Inner Wall Texture = ",
            "Outer Wall Texture = ", "Wall Top Texture = "};
        int32_t floor_no = 0;
        if (!exact(floor_rule) || !number("Floor No = ", -(1 << 30), 1 << 30, floor_no))
            return false;
        for (int k = 0; k < 5; ++k) {
            std::string code;
            if (!text(labels[k], FirmFile::code_size, code))
                return false;
            out.textures[k] = code == "default" ? 0 : texture_res.find(code.c_str());
        }
        return true;
    }

    bool sets_block(const Floor& f, FloorRead& out)
    {
        int32_t count = 0;
        if (!section_head(rule23, "Set Number = ", count))
            return false;
        // The loop goes by banners and ends at the first line that is not one; the count read
        // above is not compared with what it finds.
        while (peek_is(set_banner)) {
            // Cannot fail after peek_is(); the call is there to consume the banner.
            exact(set_banner);
            SetRead s;
            std::string code;
            if (!text("Set Code = ", FirmFile::code_size, code) ||
                !cell("Set Pos = ", f, s.x, s.y) || !direction("Set Dir = ", s.dir))
                return false;
            // An unknown code is no error: the entry stays in the list with def 0 and is passed
            // over when the sets are placed.
            s.def = item_set_res.find(code.c_str());
            out.sets.push_back(s);
        }
        return true;
    }

    bool items_block(const Floor& f, FloorRead& out)
    {
        int32_t count = 0;
        if (!section_head(rule24, "Item Number = ", count))
            return false;
        while (peek_is(item_banner)) {
            exact(item_banner);
            ItemRead it;
            int32_t in_set = 0;
            std::string code;
            if (!number("Item Set = ", 0, 1, in_set) ||
                !text("Item Code = ", FirmFile::code_size, code) ||
                !cell("Item Pos = ", f, it.x, it.y) || !real("Item Z = ", it.z) ||
                !direction("Item Dir = ", it.dir))
                return false;
            it.in_set = in_set != 0;
            it.def = item_res.find(code.c_str());
            // This part is optional, but ItemEnd must follow in either case, so a stray line
            // inside an item block is refused.
            if (peek_is("ItemLight")) {
                exact("ItemLight");
                it.light = true;
                if (!real("Item Light Brightness = ", it.brightness) ||
                    !real("Item Light Radius = ", it.radius))
                    return false;
            }
            if (!exact("ItemEnd"))
                return false;
            out.items.push_back(it);
        }
        return true;
    }

    bool rooms_block(const Floor& f, FloorRead& out)
    {
        int32_t count = 0;
        if (!section_head(rule24, "Room Number = ", count))
            return false;
        while (peek_is(room_banner)) {
            exact(room_banner);
            RoomRead r;
            if (!text("Layout Name = ", FirmFile::layout_name_size, r.layout) ||
                !cell("Room Pos = ", f, r.x, r.y) || !direction("Room Dir = ", r.dir))
                return false;
            out.rooms.push_back(std::move(r));
        }
        return true;
    }

    bool pool_block(const Floor& f, PoolRead& p)
    {
        // Here the second line of the section head is the record number. With 0 the section ends
        // at once, without banner or rows.
        if (!section_head(rule24, "Pool Recno = ", p.recno))
            return false;
        if (p.recno == 0)
            return true;
        // The sizes are bounded before they set how many rows and columns the loops below read.
        if (!exact(pool_banner) || !number("Pool Width = ", 1, Floor::max_side / 8, p.width) ||
            !number("Pool Height = ", 1, Floor::max_side / 8, p.height) ||
            !number("Pool Loc X1 = ", 0, Floor::max_side, p.x1) ||
            !number("Pool Loc Y1 = ", 0, Floor::max_side, p.y1) || !exact("Pool Format :"))
            return false;
        if (p.x1 >= f.width || p.y1 >= f.height)
            return fail("the pool's origin outside the floor");
        // The raster a floor's pool takes once moved there: aligned to the
        // origin on the 8-cell grid, as many whole tiles as the floor holds.
        const int32_t ox = p.x1 % 8, oy = p.y1 % 8;
        // A floor 100 cells wide with the origin at x1 = 13 gives ox = 5 and (100 - 5) / 8 = 11
        // columns; another width in the file is refused.
        if (p.width != (f.width - ox) / 8 || p.height != (f.height - oy) / 8)
            return fail("the pool's size differs from the floor's");
        for (int32_t row = 0; row < p.height; ++row) {
            std::string_view line;
            if (!lines_.next(line))
                return fail("a pool row is missing");
            // Cells are "kind,option" pairs. For "1,0 2,15" the first round takes 1 and 0 and
            // leaves " 2,15"; whole_int() trims the blank before the 2 in the second round.
            for (int32_t col = 0; col < p.width; ++col) {
                const size_t comma = line.find(',');
                if (comma == std::string_view::npos || comma > 4)
                    return fail("a bad pool cell");
                // The option must follow the comma directly and takes at most three digits.
                // Without a digit there the slice is empty, which whole_int() refuses.
                size_t end = comma + 1;
                while (end < line.size() && end - comma <= 3 && line[end] >= '0' &&
                       line[end] <= '9')
                    ++end;
                int32_t kind = 0, option = 0;
                if (!whole_int(line.substr(0, comma), 0, pool_kinds, kind) ||
                    !whole_int(line.substr(comma + 1, end - comma - 1), 0, 255, option))
                    return fail("a pool cell out of range");
                p.kinds.push_back(static_cast<uint8_t>(kind));
                p.options.push_back(static_cast<uint8_t>(option));
                line.remove_prefix(end);
            }
            if (!trimmed(line).empty())
                return fail("a pool row too long");
        }
        return true;
    }

    Lines lines_;
    std::string& error_;
    const char* path_;
};

// Floors come first, then outdoor floors, both numbered from 1, with null ones left out. This
// order ties blocks to floors, so changing it changes the floor a block lands on.
std::vector<Floor*> floors_of(const Firm& firm)
{
    std::vector<Floor*> out;
    for (int32_t n = 1; n <= firm.floor_count(); ++n)
        if (Floor* f = firm.get_floor(n))
            out.push_back(f);
    for (int32_t n = 1; n <= firm.outdoor_floor_count(); ++n)
        if (Floor* f = firm.get_outdoor_floor(n))
            out.push_back(f);
    return out;
}

// A quarter turn relative to the floor as an angle, passed once through
// the byte angle.
float angle_of(const Floor& f, int32_t dir)
{
    // Rounds to one of 256 steps. With f.direction 0 and dir 1 the angle is a quarter turn, or 64
    // steps. The double modulo folds negative angles into 0 to 255, so -64 becomes 192, and a full
    // turn of 256 becomes 0.
    const float a = f.direction + static_cast<float>(dir) * (two_pi / 4.0f);
    const long steps = std::lround(a / two_pi * 256.0f);
    const int32_t s = static_cast<int32_t>(((steps % 256) + 256) % 256);
    return static_cast<float>(s) * (two_pi / 256.0f);
}

bool read_file(const std::string& host_path, std::string& out)
{
    return LayoutText::load(host_path.c_str(), out);
}

// The header of a layout file that holds no layouts (the writer's text for
// a firm without any), which the layout reader refuses.
bool empty_layout_header(const std::string& text)
{
    Lines lines(text);
    std::string_view line, rest;
    int32_t n = 0;
    // Leaves the text after the label in rest for the check that follows it, so the order of the
    // && chain matters: whole_int(rest, 0, 0, n) sees the "Layout Number" line and accepts 0
    // alone.
    auto take = [&](std::string_view label) {
        return lines.next(line) && after_label(line, label, rest);
    };
    return take("Version ") && take(rule67) && trimmed(rest).empty() && take("Layout Number = ") &&
           whole_int(rest, 0, 0, n) && take("Name = ") && take("Description = ") &&
           take("Layout Type = ") && take("Layout Firm Style = ") && take(rule67) &&
           trimmed(rest).empty() && lines.at_end();
}

void place_set(Floor& f, const SetRead& s)
{
    const ItemSetRow* row = item_set_res.row(s.def);
    if (!row)
        return;
    const float angle = angle_of(f, s.dir);
    // Corners are inclusive: a width of 3 at x = 10 ends at x1 = 12. The reader checked just the
    // set's origin, so a set whose turned size leaves the floor is skipped here, without an error.
    const int32_t x1 = s.x + item_set_res.width_for_dir(s.def, angle) - 1;
    const int32_t y1 = s.y + item_set_res.height_for_dir(s.def, angle) - 1;
    if (x1 < s.x || y1 < s.y || x1 >= f.width || y1 >= f.height)
        return;
    ItemSet temp;
    temp.init(s.def);
    temp.angle1 = angle;
    temp.set_floor_all(f.number);
    // The temporary set is filled with real entries of item_array to serve as the pattern for
    // add_item_set(). Their numbers are remembered because these items have to be removed again
    // below.
    std::vector<int32_t> made;
    for (int32_t i = 0; i < row->members_held(); ++i) {
        const int32_t n = item_array.add_item(row->member(i)->def);
        if (Item* it = item_array.get(n)) {
            it->floor = f.number;
            temp.set_item(i, n);
            made.push_back(n);
        }
    }
    temp.set_rect(s.x, s.y, x1, y1);
    f.add_item_set(temp);
    // The pattern items go once add_item_set() has used them; their floor number is cleared before
    // the removal.
    for (int32_t n : made) {
        if (Item* it = item_array.get(n))
            it->floor = 0;
        item_array.remove_item(n);
    }
    temp.destroy();
}

void place_item(Floor& f, const ItemRead& r)
{
    const ItemDef* d = item_res.row(r.def);
    if (!d)
        return;
    // A scratch item owned by this function, used to test the position and then as the source for
    // Floor::place_item().
    std::unique_ptr<Item> temp(ItemArray::create_item(r.def));
    if (!temp)
        return;
    temp->init(r.def);
    // The size in cells is the box extent divided by 32, swapped for directions 1 and 3, rounded
    // down and at least 1. An extent of 80 gives 2.5, so 2 cells, and at r.x = 10 the inclusive x1
    // is 11.
    float w = d->box[3] / 32.0f, h = d->box[4] / 32.0f;
    if (r.dir == 1 || r.dir == 3)
        std::swap(w, h);
    const int32_t x1 = r.x + std::max(1, static_cast<int32_t>(std::floor(w))) - 1;
    const int32_t y1 = r.y + std::max(1, static_cast<int32_t>(std::floor(h))) - 1;
    temp->floor = f.number;
    temp->set_rect_fields(r.x, r.y, x1, y1);
    // The centre of the covered cells: with r.x = 10 and x1 = 11 it is (10 + 11 + 1) / 2 = 11, the
    // border between the two.
    f.grid_point_to_world(static_cast<float>(r.x + x1 + 1) / 2.0f,
                          static_cast<float>(r.y + y1 + 1) / 2.0f, temp->position.x,
                          temp->position.y);
    temp->position.z = r.z;
    temp->angle1 = angle_of(f, r.dir);
    // A refused position drops this item and the build goes on.
    if (!f.check_item_position(*temp, false, false))
        return;
    const int32_t n = f.place_item(*temp, false);
    temp->floor = 0;
    if (!r.light)
        return;
    // The settings go to the placed item, looked up by its number, not to the scratch one. If it
    // is not an ItemLight, the cast gives null and they are ignored.
    if (auto* light = dynamic_cast<ItemLight*>(item_array.get(n))) {
        light->set_brightness(r.brightness);
        light->set_radius(r.radius);
        light->update_light(true);
    }
}

// A layout added during the current build, kept with its name so that rooms can find it.
struct MadeLayout
{
    int32_t number = 0;
    std::string name;
};

void place_room(Floor& f, const RoomRead& r, const std::vector<MadeLayout>& layouts)
{
    for (const MadeLayout& l : layouts) {
        // Compares at most the first 100 characters of the layout's name, the length the reader
        // allows for the name in a room block; a longer name is matched by its first 100.
        if (l.name.compare(0, FirmFile::layout_name_size, r.layout) != 0)
            continue;
        const float angle = angle_of(f, r.dir);
        if (f.check_new_room(r.x, r.y, angle, l.number))
            f.add_room_from_layout(r.x, r.y, angle, l.number);
        // The first layout of that name decides; if the room does not fit, a later one with the
        // same name is not tried.
        return;
    }
}

// The floor's pool moved to the file's origin and its tiles laid; the
// floor rebuilds the cells the tiles cover.
void place_pool(Floor& f, const PoolRead& r)
{
    if (r.recno == 0)
        return;
    Pool* p = pool_sys.get(f.get_or_create_pool());
    if (!p)
        return;
    p->move_to(r.x1, r.y1);
    // The reader checked the size against the floor; a pool system that
    // lays its raster otherwise gets no tiles.
    if (p->width != r.width || p->height != r.height)
        return;
    // Starts as an inverted rectangle so that the first tile sets its sides; it then grows over
    // the tiles laid, and one rebuild at the end covers them together.
    int32_t lo_x = f.width - 1, lo_y = f.height - 1, hi_x = 0, hi_y = 0;
    bool any = false;
    for (int32_t ty = 0; ty < r.height; ++ty)
        for (int32_t tx = 0; tx < r.width; ++tx) {
            const size_t at = static_cast<size_t>(ty * r.width + tx);
            // Kind 0 lays nothing and does not widen the area.
            if (r.kinds[at] == 0)
                continue;
            int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            p->tile_cell_rect(tx, ty, x1, y1, x2, y2);
            p->add_tiles(r.kinds[at], r.options[at], x1, y1, x2, y2);
            lo_x = std::min(lo_x, x1), lo_y = std::min(lo_y, y1);
            hi_x = std::max(hi_x, x2), hi_y = std::max(hi_y, y2);
            any = true;
        }
    if (any)
        f.rebuild_area(lo_x, lo_y, hi_x, hi_y);
}

} // namespace

bool FirmFile::read_header_text(const std::string& text)
{
    // A local message, so last_error changes only on failure; the name, description and type are
    // then left alone too.
    std::string error;
    Parser p(text, error, path);
    HeaderRead h;
    if (!p.header(h)) {
        last_error = error;
        return false;
    }
    std::snprintf(name, sizeof name, "%s", h.name.c_str());
    std::snprintf(description, sizeof description, "%s", h.description.c_str());
    // An unknown code, or a missing table, gives 0 and the method still returns true, so callers
    // have to look at firm_type themselves.
    firm_type = firm_res.firm_type ? firm_res.firm_type->find(h.code.c_str()) : 0;
    return true;
}

bool FirmFile::read_header()
{
    std::string text;
    if (!read_file(path, text)) {
        last_error = std::string(path) + ": cannot be read";
        return false;
    }
    return read_header_text(text);
}

bool FirmFile::read_layout_header()
{
    init();
    copy_path260(*layout_file, layout_path().c_str());
    if (layout_file->read_header())
        return true;
    // The layout reader refuses a file without layouts, so the text gets a second look; if it is
    // such a file, the object is set to hold none.
    std::string text;
    if (read_file(layout_file->path, text) && empty_layout_header(text)) {
        layout_file->count = 0;
        layout_file->kinds.clear();
        return true;
    }
    last_error = layout_path() + ": the layout header does not read";
    return false;
}

int FirmFile::build_firm(int32_t firm_number)
{
    // Both texts are loaded up front, so an unreadable ".lay" stops the build before the firm is
    // touched.
    std::string frm, lay;
    if (!read_file(path, frm) || !read_file(layout_path().c_str(), lay)) {
        last_error = std::string(path) + ": cannot be read";
        return 0;
    }
    return build_firm_text(firm_number, frm, lay);
}

int FirmFile::build_firm_text(int32_t firm_number, const std::string& frm, const std::string& lay)
{
    // The parser writes straight into last_error and keeps a message it finds there, so an old one
    // must go first.
    last_error.clear();
    Firm* firm = firm_list.get(firm_number);
    if (!firm) {
        last_error = std::string(path) + ": no such firm";
        return 0;
    }
    // The whole text is read and checked before anything changes.
    Parser p(frm, last_error, path);
    HeaderRead h;
    // One list serves parsing and placing: read[i] belongs to floors[i].
    const std::vector<Floor*> floors = floors_of(*firm);
    std::vector<FloorRead> read;
    if (!p.header(h))
        return 0;
    // Compared before the body is parsed, so a file for another firm type is reported as that and
    // not as some line that fails to match.
    const int32_t type = firm_res.firm_type ? firm_res.firm_type->find(h.code.c_str()) : 0;
    if (type == 0 || type != firm->type_id()) {
        last_error = std::string(path) + ": made for another firm type";
        return 0;
    }
    if (!p.body(floors, read))
        return 0;
    firm_type = type;

    // The layouts; a block that fails takes back those read before it.
    init();
    int32_t count = 0;
    {
        LayoutText t{lay};
        // A layout file without layouts is accepted and leaves count at 0; the loop below then
        // does nothing.
        if (layout_file->read_header(t))
            count = layout_file->count;
        else if (!empty_layout_header(lay)) {
            last_error = layout_path() + ": the layout header does not read";
            return 0;
        }
    }
    std::vector<MadeLayout> layouts;
    for (int32_t i = 1; i <= count; ++i) {
        // Each block is read from a fresh LayoutText and chosen by its number i, counted from 1.
        LayoutText t{lay};
        char layout_name[LayoutFile::text_size + 1] = {};
        int32_t made = 0;
        // Success without a layout number counts as a failure too. Up to here the firm has only
        // gained layouts, so the undo consists of taking those out again.
        if (!layout_file->read_into_firm(t, firm_number, i, made, layout_name) || !made) {
            for (const MadeLayout& l : layouts)
                firm->remove_layout(l.number);
            last_error = layout_path() + ": a layout does not read";
            return 0;
        }
        const Layout* l = layout_list.get(made);
        // Rooms are matched against the name the layout list holds; the name from the block is the
        // fallback when the list has no such entry.
        layouts.push_back({made, l ? l->name_text() : std::string(layout_name)});
    }

    // Asked before close_down(), because the firm is reopened at the end only if it was open at
    // the start.
    const bool was_open = firm->is_open();
    // From here the firm changes for good: nothing below returns 0, and what does not fit is
    // skipped.
    firm->close_down();
    firm->clear_floors_for_load();
    firm->set_name(h.name.c_str());
    std::snprintf(name, sizeof name, "%s", h.name.c_str());
    std::snprintf(description, sizeof description, "%s", h.description.c_str());
    for (size_t i = 0; i < floors.size(); ++i) {
        Floor& f = *floors[i];
        const FloorRead& r = read[i];
        f.set_floor_texture(r.textures[0]);
        f.set_ceiling_texture(r.textures[1]);
        f.set_inner_wall_texture(r.textures[2]);
        f.set_outer_wall_texture(r.textures[3]);
        f.set_wall_top_texture(r.textures[4]);
    }
    // A section is applied to the whole firm before the next one begins, in the order the file has
    // them: sets, items, rooms, pools.
    for (size_t i = 0; i < floors.size(); ++i)
        for (const SetRead& s : read[i].sets)
            if (s.def)
                place_set(*floors[i], s);
    // Items marked in_set came in with place_set(); placing them here as well would double them.
    for (size_t i = 0; i < floors.size(); ++i)
        for (const ItemRead& it : read[i].items)
            if (it.def && !it.in_set)
                place_item(*floors[i], it);
    // Only the layouts made in this call are offered, so a room whose name is not among them is
    // not built.
    for (size_t i = 0; i < floors.size(); ++i)
        for (const RoomRead& r : read[i].rooms)
            place_room(*floors[i], r, layouts);
    for (size_t i = 0; i < floors.size(); ++i)
        place_pool(*floors[i], read[i].pool);
    if (was_open)
        firm->activate();
    return 1;
}
