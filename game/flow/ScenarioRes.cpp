// The scenario table: one text member per scenario, read line by line in a
// fixed order, with its title and description from a second archive.
#include "flow/FlowTables.h"

#include "grounds/GroundTables.h"
#include "rooms/RoomTables.h"
#include "tables/FirmDefTables.h"
#include "tables/SaveBlock.h"

#include "ilib/Filetxt.h"
#include "ilib/Misc.h"
#include "ilib/Reslx.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <string_view>

namespace {

// read_list refuses a larger count before it reads or allocates anything.
constexpr int32_t max_list = 1000; // entries a cached list may hold
// The first 8 answers fill permissions and the other 3 permissions2; parse_row and can share this
// numbering.
constexpr int32_t question_count = 11;
constexpr int32_t category_lines = 10;

// The member's lines: only a carriage return ends one (a line feed right
// after it belongs to it); each is cut to the longest line read.
class Lines
{
public:
    // The lines are views into the given text, which must outlive this object. "a\r\nb\r" gives
    // two lines, "a" and "b": a closing carriage return adds no empty line, while two in a row do
    // give one between them.
    Lines(const char* text, int32_t length)
    {
        std::string_view all(text ? text : "", text ? static_cast<size_t>(length) : 0);
        if (const size_t mark = all.find(Filetxt::end_mark); mark != std::string_view::npos)
            all = all.substr(0, mark);
        size_t at = 0;
        while (at < all.size()) {
            size_t end = all.find('\r', at);
            if (end == std::string_view::npos)
                end = all.size();
            // Only the stored view is cut; the next line is still looked for after the real end,
            // so the rest of a long line does not turn up as a line of its own.
            lines_.push_back(all.substr(at, std::min<size_t>(end - at, ScenarioRes::max_line)));
            at = end + 1;
            if (at < all.size() && all[at] == '\n')
                ++at;
        }
    }
    bool done() const { return next_ >= lines_.size(); }
    // The next line without its blanks at either end; "" past the last.
    std::string next()
    {
        // A member that ends early yields empty strings, which the callers turn into 0, "no" or an
        // empty name. Loops must ask done(), since a blank line also comes back as "".
        if (done())
            return {};
        std::string_view l = lines_[next_++];
        while (!l.empty() && (l.front() == '\n' || l.front() == ' ' || l.front() == '\t'))
            l.remove_prefix(1);
        while (!l.empty() && (l.back() == ' ' || l.back() == '\t' || l.back() == '\n'))
            l.remove_suffix(1);
        return std::string(l);
    }
    void skip(int n)
    {
        for (int i = 0; i < n; ++i)
            next();
    }

private:
    std::vector<std::string_view> lines_;
    size_t next_ = 0;
};

bool starts_with(const std::string& line, const char* word)
{
    return Misc::compare_nocase_n(line.c_str(), word, std::strlen(word)) == 0;
}

bool is_end(const std::string& line)
{
    return starts_with(line, "<end>");
}

// What follows the line's first ':' or '?', without leading blanks.
std::string value_of(const std::string& line)
{
    // The first of the two marks counts, so "Time: 10:30" gives "10:30". A line with neither mark
    // has no value.
    const size_t at = line.find_first_of(":?");
    if (at == std::string::npos)
        return {};
    const size_t from = line.find_first_not_of(" \t", at + 1);
    return from == std::string::npos ? std::string() : line.substr(from);
}

// A name of at most 64 characters; "NONE" is no name.
void copy_name(char (&out)[ScenarioRow::text_size], const std::string& value)
{
    if (Misc::compare_nocase(value.c_str(), "NONE") == 0)
        out[0] = 0;
    else
        std::snprintf(out, sizeof out, "%.64s", value.c_str());
}

int32_t to_int(const std::string& text)
{
    // Read wide and then clamped, so "99999999999" becomes 2147483647 instead of wrapping. Text
    // without a leading number gives 0.
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

// Clamps instead of cutting off bits: 40000 as int16_t becomes 32767, and 300 as int8_t becomes
// 127.
template <class T> T narrow(int32_t v)
{
    return static_cast<T>(
        std::clamp<int32_t>(v, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

bool answered_yes(const std::string& line)
{
    const std::string v = value_of(line);
    // Only a capital Y as the first letter of the value counts; anything else, a missing value
    // too, is a no.
    return !v.empty() && v[0] == 'Y';
}

// The whole number from the first digit of the name, within 0..32767.
int16_t number_in(const char* name)
{
    while (*name && !std::isdigit(static_cast<unsigned char>(*name)))
        ++name;
    int32_t n = 0;
    // Stops at the first character that is no digit, so "S012b7" gives 12. Capping at every step
    // keeps the product within int32_t however many digits follow; a name without digits gives 0.
    for (; std::isdigit(static_cast<unsigned char>(*name)); ++name)
        n = std::min(n * 10 + (*name - '0'), 32767);
    return static_cast<int16_t>(n);
}

// Room kind codes up to "<end>": "ALL" makes the count every; the codes
// after "AUTO" are marked for their area kinds.
void read_room_codes(Lines& lines, int16_t& count, std::vector<std::string>& codes,
                     std::vector<uint8_t>& autos)
{
    // codes and autos grow in step, one mark for each code: the lines A, AUTO, B give codes {A, B}
    // and marks {0, 1}. The count stays 0 for a plain list, and link_row2 sets it once the codes
    // are resolved.
    bool automatic = false;
    count = 0;
    while (!lines.done()) {
        const std::string l = lines.next();
        if (is_end(l))
            break;
        // After "ALL" the remaining lines are still read up to the end mark, so that the next
        // section starts at the right line.
        if (count == ScenarioRow::every || l.empty())
            continue;
        // Only the start of the line is compared, here and for "AUTO", so a room code must not
        // begin with either word.
        if (starts_with(l, "ALL")) {
            count = ScenarioRow::every;
            codes.clear();
            autos.clear();
            continue;
        }
        if (starts_with(l, "AUTO")) {
            automatic = true;
            continue;
        }
        codes.push_back(l);
        autos.push_back(automatic ? 1 : 0);
    }
}

int16_t find_code(ObjectRes* table, const std::string& code)
{
    return table ? narrow<int16_t>(table->find(code.c_str())) : 0;
}

// The area kinds 15..32 whose host kinds hold the kind, not yet listed.
void add_area_kinds(std::vector<int16_t>& kinds, int16_t host)
{
    for (int16_t k = 15; k <= 32; ++k) {
        const RoomRow* row = room_res.row(k);
        // The search covers the whole list built so far, so a kind that came in through an earlier
        // host or by its own code is not added twice.
        if (!row || std::find(kinds.begin(), kinds.end(), k) != kinds.end())
            continue;
        // Bounded by the array as well as by the row's own count, so a larger count cannot lead
        // past parents.
        for (int i = 0; i < row->parent_count && i < RoomRow::list_size; ++i)
            if (row->parents[i] == host) {
                kinds.push_back(k);
                break;
            }
    }
}

// The result can be longer than the codes: an "AUTO" code for kind 3, with area kinds 17 and 20
// held by it, gives {3, 17, 20}. Codes written out in the member are added without a check for
// duplicates.
std::vector<int16_t> room_list(const std::vector<std::string>& codes,
                               const std::vector<uint8_t>& autos)
{
    std::vector<int16_t> out;
    for (size_t i = 0; i < codes.size(); ++i) {
        const int16_t k = find_code(&room_res, codes[i]);
        out.push_back(k);
        if (k > 0 && i < autos.size() && autos[i])
            add_area_kinds(out, k);
    }
    return out;
}

template <class T> bool write_list(File& file, const std::vector<T>& list)
{
    return SaveBlock::write_array(file, list.data(), static_cast<int32_t>(list.size()),
                                  static_cast<int32_t>(sizeof(T))) != 0;
}

// The count comes from the row read before, so it is checked first. The data is copied into out,
// and an empty list succeeds with no data at all.
template <class T> bool read_list(ObjectRes& table, File& file, int32_t count, std::vector<T>& out)
{
    out.clear();
    if (count < 0 || count > max_list)
        return false;
    void* where = nullptr;
    if (!SaveBlock::read_array(table, file, &where, count, static_cast<int32_t>(sizeof(T))))
        return false;
    if (count > 0 && !where)
        return false;
    out.resize(static_cast<size_t>(count));
    if (count > 0)
        std::memcpy(out.data(), where, sizeof(T) * static_cast<size_t>(count));
    return true;
}

// A negative count is a mark and not a length: town_count -3 stands for "ANY 3" and has no entries
// in the file.
int32_t entries_of(int16_t count)
{
    return std::max<int32_t>(count, 0);
}

} // namespace

// All three are keyed by row position, so they mean nothing once another set of rows is loaded.
// With codes_ empty, link_row2 can also tell rows that were not parsed from text.
void ScenarioRes::before_load()
{
    lists_.clear();
    codes_.clear();
    last_found_ = 0;
}

void ScenarioRes::unload()
{
    RecordTable::unload();
    before_load();
}

// The 1-based place worked out from the row's address, 0 for a row that lies outside the table.
// The product is taken in 64 bits so that a large table cannot overflow it.
int32_t ScenarioRes::position(const ScenarioRow& r) const
{
    const auto* at = reinterpret_cast<const uint8_t*>(&r);
    if (!records || at < records || at >= records + int64_t(capacity) * record_size())
        return 0;
    return static_cast<int32_t>((at - records) / record_size()) + 1;
}

// Grows the vector when needed, so a reference from here holds only until a call for a later row
// makes it grow again. Rows outside the table share slot 0.
ScenarioLists& ScenarioRes::lists_of(const ScenarioRow& r)
{
    const size_t n = static_cast<size_t>(position(r));
    if (lists_.size() < n + 1)
        lists_.resize(n + 1);
    return lists_[n];
}

// Unlike lists_of this does not grow anything: a row outside the table, or one beyond the slots
// made so far, gives null.
const ScenarioLists* ScenarioRes::lists(const ScenarioRow& r) const
{
    const size_t n = static_cast<size_t>(position(r));
    return n != 0 && n < lists_.size() ? &lists_[n] : nullptr;
}

// Reads the member strictly by line order, so each skip must match the headings and blank lines of
// the text. Codes are only collected here, as the tables they name are consulted in link_row2. The
// row is expected to arrive zeroed: counts are tested and permission bits are added without being
// set first.
void ScenarioRes::parse_row(Filetxt& text, ScenarioRow& r)
{
    std::snprintf(r.head.name, sizeof r.head.name, "%.32s", info_name);
    r.number = number_in(info_name);
    const size_t at = static_cast<size_t>(position(r));
    if (codes_.size() < at + 1)
        codes_.resize(at + 1);
    Codes& codes = codes_[at];
    // Both slots start afresh, so parsing a row again does not append to its old lists. The
    // references stay good to the end, because later calls for this row find the slots already
    // made.
    codes = Codes{};
    ScenarioLists& l = lists_of(r);
    l = ScenarioLists{};
    // A limit the member does not name keeps this default, since link_row2 writes only those it
    // finds.
    std::fill(std::begin(l.limits), std::end(l.limits), ScenarioRow::default_limit);

    Lines lines(text.text, text.length);
    copy_name(r.picture, value_of(lines.next()));
    copy_name(r.start_save, value_of(lines.next()));

    // The firm types.
    lines.skip(2);
    while (!lines.done()) {
        const std::string c = lines.next();
        if (is_end(c))
            break;
        if (r.firm_type_count == ScenarioRow::every || c.empty())
            continue;
        // The whole line must match here, unlike in the room lists. Codes gathered before it are
        // dropped and those after it are passed over.
        if (Misc::compare_nocase(c.c_str(), "ALL") == 0) {
            r.firm_type_count = ScenarioRow::every;
            codes.firm_types.clear();
            continue;
        }
        codes.firm_types.push_back(c);
    }

    lines.skip(2);
    read_room_codes(lines, r.room_kind_count, codes.room_kinds, codes.room_auto);

    // The room kinds unlocked at the start, when the section is there.
    lines.next();
    const std::string heading = lines.next();
    if (heading.find("Unlock room types") != std::string::npos) {
        read_room_codes(lines, r.unlock_count, codes.unlocks, codes.unlock_auto);
        lines.skip(2);
    }

    // The limits: a code, then its number.
    while (!lines.done()) {
        const std::string c = lines.next();
        if (is_end(c))
            break;
        // Blank lines are not passed over here, so each code must be followed directly by its
        // number. Numbers beyond 16 bits are clamped.
        codes.limits.emplace_back(c, narrow<int16_t>(to_int(lines.next())));
    }

    lines.skip(2);
    while (!lines.done()) {
        const std::string c = lines.next();
        if (is_end(c))
            break;
        if (c.empty())
            continue;
        // The sign of town_count carries the mode: "RANDOM" gives 0 with no names, "ANY 3" gives
        // -3, and names leave it at 0 until link_row2 counts them. After an "ANY" with a number
        // above 0, later names are ignored.
        if (Misc::compare_nocase(c.c_str(), "RANDOM") == 0) {
            r.town_count = 0;
            codes.towns.clear();
        } else if (starts_with(c, "ANY ")) {
            r.town_count = narrow<int16_t>(-std::clamp(to_int(c.substr(4)), 0, 32767));
            codes.towns.clear();
        } else if (r.town_count >= 0) {
            codes.towns.push_back(c);
        }
    }

    lines.skip(1);
    r.difficulty = narrow<int16_t>(to_int(value_of(lines.next())));
    int y = 0, m = 0, d = 0;
    // All three parts must be read, as in "1999-4-1"; otherwise the row's start date stays as it
    // was.
    if (std::sscanf(value_of(lines.next()).c_str(), "%d-%d-%d", &y, &m, &d) == 3) {
        r.start_date[0] = y;
        r.start_date[1] = m;
        r.start_date[2] = d;
    }
    r.time_limit = to_int(value_of(lines.next()));
    // Each question uses up its line whatever the answer. A yes to question 9 sets bit 1 of
    // permissions2, as 9 - 8 = 1.
    for (int32_t q = 0; q < question_count; ++q)
        if (answered_yes(lines.next())) {
            if (q < 8)
                r.permissions = static_cast<uint8_t>(r.permissions | 1u << q);
            else
                r.permissions2 = static_cast<uint8_t>(r.permissions2 | 1u << (q - 8));
        }
    lines.skip(1);
    for (int32_t c = 0; c < category_lines; ++c)
        r.categories[c] = answered_yes(lines.next()) ? 1 : 0;
    lines.skip(1);
    // Held in 8 bits, so 200 is kept as 127.
    r.init_firm_count = narrow<int8_t>(to_int(value_of(lines.next())));
    r.ai_group_count = narrow<int8_t>(to_int(value_of(lines.next())));
    r.init_player_cash = std::strtof(value_of(lines.next()).c_str(), nullptr);

    // The goals, four lines each; those past eight are not kept.
    lines.skip(2);
    while (!lines.done()) {
        // The end mark is looked for only where a goal begins.
        const std::string c = lines.next();
        if (is_end(c))
            break;
        const std::string kind = lines.next();
        const int32_t target = to_int(lines.next());
        const int32_t points = to_int(lines.next());
        // Tested after all four lines are read, so a ninth goal is passed over whole and the
        // reading stays in step.
        if (codes.goal_types.size() >= ScenarioRow::max_goals)
            continue;
        // The five lists grow together, so one index means the same goal in each. Only the type
        // waits for link_row2; a kind of 1 marks a side goal.
        codes.goal_types.push_back(c);
        l.goal_kinds.push_back(Misc::compare_nocase(kind.c_str(), "SIDE") == 0 ? 1 : 0);
        l.goal_targets.push_back(target);
        l.goal_points.push_back(points);
        l.goal_params.push_back(0);
    }
    // Set here already, because link_row2 resolves one type for each code and so leaves the number
    // of goals unchanged.
    r.goal_count = static_cast<int16_t>(codes.goal_types.size());
    read_description(r);
}

// Without the archive, or without an entry of the row's name, the title and description stay as
// they are and the scenario still loads.
void ScenarioRes::read_description(ScenarioRow& r)
{
    if (!Misc::file_exists(description_archive))
        return;
    Reslx archive;
    if (!archive.open(description_archive, 1, 0))
        return;
    const int32_t n = archive.find(r.head.name);
    const uint8_t* data = n > 0 ? archive.read_entry(n) : nullptr;
    if (data) {
        Lines lines(reinterpret_cast<const char*>(data), archive.size_of(n));
        // The title is what follows the mark on the first line, cut at 64 characters. One more
        // line is passed before the description begins.
        std::snprintf(r.title, sizeof r.title, "%.64s", value_of(lines.next()).c_str());
        lines.skip(1);
        std::string& out = lists_of(r).description;
        while (!lines.done()) {
            const std::string l = lines.next();
            if (is_end(l))
                break;
            // Lines come without their outer blanks, so indentation is lost, but empty lines stay
            // as bare line feeds.
            out += l;
            out += '\n';
        }
    }
    // Closed only after the last line is used, since lines views the data that the archive handed
    // out.
    archive.close();
}

// Turns the codes kept by parse_row into row numbers, so the firm type, room, town and end
// condition tables must be loaded by then.
void ScenarioRes::link_row2(ScenarioRow& r)
{
    const size_t at = static_cast<size_t>(position(r));
    // Rows that came through io_row have no codes but finished lists; going on would replace those
    // with empty ones.
    if (at == 0 || at >= codes_.size())
        return;
    const Codes& c = codes_[at];
    ScenarioLists& l = lists_of(r);
    l.firm_types.clear();
    for (const std::string& code : c.firm_types)
        l.firm_types.push_back(find_code(firm_res.firm_type, code));
    if (r.room_kind_count != ScenarioRow::every)
        l.room_kinds = room_list(c.room_kinds, c.room_auto);
    if (r.unlock_count != ScenarioRow::every)
        l.unlocks = room_list(c.unlocks, c.unlock_auto);
    // A code given twice keeps its last value. "FLOOR" is no room kind and uses slot 0, which no
    // kind claims because they start at 1.
    for (const auto& [code, value] : c.limits) {
        if (Misc::compare_nocase(code.c_str(), "FLOOR") == 0) {
            l.limits[0] = value;
            continue;
        }
        // Only the room kinds 1..14 have a limit.
        const int16_t k = find_code(&room_res, code);
        if (k >= 1 && k < ScenarioRow::limit_count)
            l.limits[k] = value;
    }
    l.towns.clear();
    for (const std::string& code : c.towns)
        l.towns.push_back(find_code(&town_res, code));
    l.goal_types.clear();
    for (const std::string& code : c.goal_types)
        l.goal_types.push_back(find_code(&end_con_res, code));

    // Counted from the resolved lists, not the codes, because "AUTO" can add kinds. The "ALL"
    // marks and a negative town count are modes, so they must not be overwritten with a size.
    if (r.firm_type_count != ScenarioRow::every)
        r.firm_type_count = narrow<int16_t>(static_cast<int32_t>(l.firm_types.size()));
    if (r.room_kind_count != ScenarioRow::every)
        r.room_kind_count = narrow<int16_t>(static_cast<int32_t>(l.room_kinds.size()));
    if (r.unlock_count != ScenarioRow::every)
        r.unlock_count = narrow<int16_t>(static_cast<int32_t>(l.unlocks.size()));
    if (r.town_count >= 0)
        r.town_count = narrow<int16_t>(static_cast<int32_t>(l.towns.size()));
}

bool ScenarioRes::io_row(File& file, ScenarioRow& r, bool writing)
{
    if (writing) {
        // The list fields go out as 0 from a copy, so the live row is not disturbed. The contents
        // follow the row in a fixed order that the reading half below repeats; a change to one
        // half needs the same change in the other.
        ScenarioRow image = r;
        image.description = image.firm_types = image.room_kinds = image.unlocks = 0;
        image.limits = image.towns = 0;
        image.goal_types = image.goal_kinds = image.goal_targets = image.goal_points = 0;
        image.goal_params = 0;
        if (!SaveBlock::write(file, &image, sizeof image))
            return false;
        ScenarioLists& l = lists_of(r);
        // The limits have no count in the row; both halves rely on the fixed limit_count.
        const std::vector<int16_t> limits(std::begin(l.limits), std::end(l.limits));
        // The lists as long as the counts say, so a reader can trust them.
        auto sized = [](auto list, int32_t n) {
            // list is a copy, so cutting it or filling it up with zeros leaves the table's own
            // list alone.
            list.resize(static_cast<size_t>(n));
            return list;
        };
        const int32_t goals = entries_of(r.goal_count);
        return SaveBlock::write_string(file, l.description.c_str()) &&
               write_list(file, sized(l.firm_types, entries_of(r.firm_type_count))) &&
               write_list(file, sized(l.room_kinds, entries_of(r.room_kind_count))) &&
               write_list(file, sized(l.unlocks, entries_of(r.unlock_count))) &&
               write_list(file, limits) &&
               write_list(file, sized(l.towns, entries_of(r.town_count))) &&
               write_list(file, sized(l.goal_types, goals)) &&
               write_list(file, sized(l.goal_kinds, goals)) &&
               write_list(file, sized(l.goal_targets, goals)) &&
               write_list(file, sized(l.goal_points, goals)) &&
               write_list(file, sized(l.goal_params, goals));
    }
    if (!SaveBlock::read_exact(file, &r, sizeof r))
        return false;
    r.description = r.firm_types = r.room_kinds = r.unlocks = r.limits = r.towns = 0;
    r.goal_types = r.goal_kinds = r.goal_targets = r.goal_points = r.goal_params = 0;
    ScenarioLists& l = lists_of(r);
    // Emptied before reading, so nothing of an earlier scenario in this slot remains. After a
    // failure the row and its lists may be filled only in part, and the caller learns of it by the
    // false.
    l = ScenarioLists{};
    const char* description = nullptr;
    if (!SaveBlock::read_string(file, &description))
        return false;
    l.description = description ? description : "";
    // Checked before any list is read. town_count has no lower bound here, as -n is how "ANY n" is
    // kept; upper bounds come from read_list, while goals have their own.
    if (r.goal_count < 0 || r.goal_count > ScenarioRow::max_goals || r.firm_type_count < -1 ||
        r.room_kind_count < -1 || r.unlock_count < -1)
        return false;
    std::vector<int16_t> limits;
    const int32_t goals = r.goal_count;
    // Stops at the first list that fails, since every later one would be read from the wrong
    // place.
    if (!read_list(*this, file, entries_of(r.firm_type_count), l.firm_types) ||
        !read_list(*this, file, entries_of(r.room_kind_count), l.room_kinds) ||
        !read_list(*this, file, entries_of(r.unlock_count), l.unlocks) ||
        !read_list(*this, file, ScenarioRow::limit_count, limits) ||
        !read_list(*this, file, entries_of(r.town_count), l.towns) ||
        !read_list(*this, file, goals, l.goal_types) ||
        !read_list(*this, file, goals, l.goal_kinds) ||
        !read_list(*this, file, goals, l.goal_targets) ||
        !read_list(*this, file, goals, l.goal_points) ||
        !read_list(*this, file, goals, l.goal_params))
        return false;
    std::copy(limits.begin(), limits.end(), l.limits);
    return true;
}

const ScenarioRow* ScenarioRes::find(int32_t number) const
{
    // Tries the last hit first. Its number is compared again, so an outdated index costs a search
    // but cannot return the wrong scenario.
    if (const ScenarioRow* last = row(last_found_); last && last->number == number)
        return last;
    // From the front, so of two rows with one number the earlier is found, the reverse of the
    // sandbox table.
    for (int32_t n = 1; n <= count; ++n)
        if (row(n)->number == number) {
            last_found_ = n;
            return row(n);
        }
    return nullptr;
}

bool ScenarioRes::allows_room_type(const ScenarioRow& r, const ScenarioLists* l, int32_t room_kind)
{
    if (r.room_kind_count == ScenarioRow::every)
        return true;
    // Without lists only an "ALL" scenario allows anything. Kind 0 and below are refused even if a
    // code was resolved to such a number.
    return l && room_kind > 0 &&
           std::find(l->room_kinds.begin(), l->room_kinds.end(), room_kind) != l->room_kinds.end();
}

bool ScenarioRes::allows_room_type(int32_t scenario, int32_t room_kind) const
{
    const ScenarioRow* r = find(scenario);
    // An unknown scenario allows no room kind.
    return r && allows_room_type(*r, room_kind);
}

void ScenarioRes::free_record(ScenarioRow& r)
{
    // The check keeps a row outside the table from clearing the shared slot 0. The counts go to 0
    // along with the lists, so the two still agree.
    if (position(r) != 0)
        lists_of(r) = ScenarioLists{};
    r.firm_type_count = r.room_kind_count = r.unlock_count = r.town_count = 0;
    r.goal_count = 0;
}

bool ScenarioRes::can(const ScenarioRow& r, int32_t permission)
{
    if (permission < 0 || permission >= question_count)
        return false;
    // Permission 9 is bit 1 of permissions2; numbers outside 0..10 are refused above.
    return permission < 8 ? (r.permissions >> permission & 1) != 0
                          : (r.permissions2 >> (permission - 8) & 1) != 0;
}
