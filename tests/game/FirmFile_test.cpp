// Firm files: the writer's text, a round trip into another firm of the same
// type, refusals that leave the firm as it was, fresh names, low space and
// the library.
#include "FirmFileFixture.h"

#include "firms/FirmList.h"
#include "ilib/ErrorHandler.h"
#include "items/ItemArray.h"
#include "rooms/Room.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using firm_file_test::FirmFileFixture;
using firm_file_test::read_bytes;
namespace fs = std::filesystem;

// The divider above and below the file's header block. Its length is part of the format: the
// damaged-text test shortens one to 66 dashes and expects a refusal.
const std::string rule67(67, '-');
const std::string crlf = "\r\n";

// Expected block of a floor with no textures chosen, where "default" stands in place of a row's
// name. The title line is 29 dashes, 7 characters of " Floor " and 30 dashes, so 66, and the blank
// before the line end brings it to the 67 of the header's divider. The blanks after the title and
// after the number are compared too.
std::string floor_block(int n)
{
    return std::string(29, '-') + " Floor " + std::string(30, '-') +
           " \r\nFloor No = " + std::to_string(n) +
           " \r\nFloor Texture = default\r\nCeiling Texture = default\r\n"
           "Inner Wall Texture = default\r\nOuter Wall Texture = default\r\n"
           "Wall Top Texture = default\r\n";
}

// Expected heading of a list with nothing in it. The rule's length is passed in because the set
// list is ruled with 23 dashes and the item, room and pool lists with 24.
std::string head(int rule, int n, const char* label)
{
    const std::string r(static_cast<size_t>(rule), '-');
    return "\r\n" + r + "\r\nFloor No = " + std::to_string(n) + " \r\n" + label + " = 0 \r\n" + r +
           "\r\n\r\n";
}

// Builds the golden text in file order: header, both floor blocks, then the lists grouped by kind
// and not by floor. The sets of floors 1 and 2 come first, then the items of both, the rooms of
// both and the pools of both, and a last empty line closes the text.
std::string empty_two_floors(const char* description)
{
    std::string t = "Version 1\r\n" + rule67 +
                    "\r\nCode = Duzav\r\nName = Inn\r\nDescription = " + description + "\r\n" +
                    rule67 + "\r\n\r\n";
    t += floor_block(1) + floor_block(2);
    for (int n : {1, 2})
        t += head(23, n, "Set Number");
    for (const char* label : {"Item Number", "Room Number", "Pool Recno"})
        for (int n : {1, 2})
            t += head(24, n, label);
    return t + "\r\n";
}

// What a round trip must carry, as text: the fit-out of a firm's floors.
std::vector<std::string> contents(const Firm& f)
{
    // One line of text per floor, item, light, set, pool, pool tile and room. Comparing text lets
    // two firms match although their items, sets and layouts have different numbers in the global
    // lists, and a mismatch prints readably.
    std::vector<std::string> out;
    for (int32_t n = 1; n <= f.floor_count(); ++n) {
        const Floor& fl = *f.get_floor(n);
        char line[160];
        std::snprintf(line, sizeof line, "floor %d textures %d %d %d %d %d", n, fl.floor_texture,
                      fl.ceiling_texture, fl.inner_wall_texture, fl.outer_wall_texture,
                      fl.wall_top_texture);
        out.push_back(line);
        for (int32_t i = 1; i <= fl.item_count(); ++i) {
            const Item& it = *fl.get_item(i);
            // Set membership is written as 0 or 1 because the set's own number may differ between
            // the two firms. The angle is rounded to three decimals, so tiny float differences
            // don't count.
            std::snprintf(line, sizeof line, "item def %d at %d,%d-%d,%d dir %.3f set %d",
                          it.def_number, it.rect_x1, it.rect_y1, it.rect_x2, it.rect_y2,
                          static_cast<double>(it.angle1), it.item_set ? 1 : 0);
            out.push_back(line);
            if (const auto* l = dynamic_cast<const ItemLight*>(&it)) {
                std::snprintf(line, sizeof line, "light %.2f %.1f",
                              static_cast<double>(l->brightness), static_cast<double>(l->radius));
                out.push_back(line);
            }
        }
        for (int32_t i = 1; i <= fl.item_set_count(); ++i) {
            const ItemSet& s = *fl.get_item_set(i);
            std::snprintf(line, sizeof line, "set %d at %d,%d-%d,%d", s.def_number, s.x1, s.y1,
                          s.x2, s.y2);
            out.push_back(line);
        }
        // A pool number of 0 means the floor has none.
        if (const Pool* p = fl.pool ? pool_sys.get(fl.pool) : nullptr) {
            std::snprintf(line, sizeof line, "pool at %d,%d of %dx%d", p->origin_x, p->origin_y,
                          p->width, p->height);
            out.push_back(line);
            for (int32_t i = 0; i < p->slots(); ++i)
                if (const PoolTileModel* t = p->base_at(i)) {
                    // Only filled slots give a line. The slot index is in it, so a tile that comes
                    // back with the right kind in the wrong place still shows up as a difference.
                    std::snprintf(line, sizeof line, "pool tile %d kind %d option %d", i, t->kind,
                                  t->option);
                    out.push_back(line);
                }
        }
        for (int32_t i = 1; i <= fl.room_count(); ++i) {
            const Room& r = *fl.get_room(i);
            std::snprintf(line, sizeof line, "room %s at %d,%d",
                          layout_list.get(r.layout)->name_text().c_str(), r.x, r.y);
            out.push_back(line);
        }
    }
    // Sorting drops the order in which items and rooms were placed, which a load need not repeat.
    // Floor membership is lost with it: an item's line doesn't say which floor it stands on.
    std::sort(out.begin(), out.end());
    return out;
}

class FirmFileTest : public FirmFileFixture
{
public:
    std::string text_of(const char* description = "")
    {
        FirmFile f;
        std::string out;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and can't be
        // used in a function that returns one. The same holds in written().
        EXPECT_TRUE(f.write_text(firm->number, description, out));
        return out;
    }
    // The pair written under TEMP of the working folder.
    FirmFile& written()
    {
        file.make_name("TEMP\\", ".frm", firm->type_id());
        EXPECT_TRUE(file.write(firm->number, "kept")) << file.last_error;
        return file;
    }
    // A member, so the reference that written() hands out and the path in it stay valid for the
    // whole test.
    FirmFile file;
};

TEST_F(FirmFileTest, AFirmWithTwoBareFloorsWritesTheGoldenText)
{
    EXPECT_EQ(text_of("quiet"), empty_two_floors("quiet"));
}

TEST_F(FirmFileTest, DirectionsLightsClassesAndSetMembers)
{
    fit_out();
    put_on(*floor, lift_door, 20, 2);
    // Off a right angle: no "Dir" line.
    put_on(*floor, plain, 24, 2).angle1 = 0.3f;
    const std::string t = text_of();
    // A plain item outside a set is written with set 0, and its direction as a count of quarter
    // turns, here 0. The item at (4,2) was placed with one quarter and must read 1.
    EXPECT_NE(t.find("Item Set = 0\r\nItem Code = DEF1\r\nItem Pos = (2,2)\r\nItem Z = "
                     "0.000000\r\nItem Dir = 0\r\nItemEnd\r\n"),
              std::string::npos)
        << t;
    EXPECT_NE(t.find("Item Pos = (4,2)\r\nItem Z = 0.000000\r\nItem Dir = 1\r\n"),
              std::string::npos);
    // "ItemEnd" directly after the height line proves that no direction was written for the angle
    // of 0.3.
    EXPECT_NE(t.find("Item Pos = (24,2)\r\nItem Z = 0.000000\r\nItemEnd\r\n"), std::string::npos);
    EXPECT_NE(t.find("ItemLight\r\nItem Light Brightness = 0.500000\r\nItem Light Radius = "
                     "120.000000\r\nItemEnd\r\n"),
              std::string::npos);
    EXPECT_EQ(t.find("DEF3"), std::string::npos) << "lift doors are not kept";
    EXPECT_NE(t.find("Set Code = PAIR\r\nSet Pos = (10,10)\r\nSet Dir = 0\r\n"), std::string::npos);
    // Counts the items that name set 1. The two members were taken off the global item array after
    // add_item_set, so finding two shows that the floor's set has members of its own.
    size_t members = 0;
    for (size_t at = t.find("Item Set = 1"); at != std::string::npos;
         at = t.find("Item Set = 1", at + 1))
        ++members;
    EXPECT_EQ(members, 2u);
    // The first floor's count is 2 plain items, 2 set members and the one at (24,2), so 5. With
    // the lift door it would be 6, and a count that disagrees with the blocks written after it
    // would spoil the file.
    EXPECT_NE(t.find("Item Number = 5 "), std::string::npos);
    EXPECT_NE(t.find("Layout Name = Suite\r\nRoom Pos = (16,16)\r\nRoom Dir = 0\r\n"),
              std::string::npos);
    EXPECT_NE(t.find("Floor Texture = OAK\r\nCeiling Texture = TILE\r\n"), std::string::npos);
    // Class 16 is the lift door's. The saved classes below include the direct neighbours 25, 44
    // and 56 of the refused 24, 45 and 55, so a range that is off by one fails here.
    for (int c : {16, 24, 45, 55})
        EXPECT_FALSE(FirmFile::item_class_saved(c)) << c;
    for (int c : {0, 5, 25, 44, 56})
        EXPECT_TRUE(FirmFile::item_class_saved(c)) << c;
}

TEST_F(FirmFileTest, ClearingAFloorForALoadKeepsWhatTheFileDoesNotCarry)
{
    put_on(*floor, plain, 2, 2);
    put_on(*floor, lift_door, 6, 2);
    put_on(*floor, lamp, 8, 2);
    Layout& l = firm_layout(guest, 4, 4, "Suite");
    room(l, 16, 16);
    floor->clear_for_load();
    // Fatal, because the next line dereferences item 1. The lift door is the one left: files don't
    // hold it, so a load could not put it back, while the plain item, the lamp and the room would
    // be doubled if they stayed.
    ASSERT_EQ(floor->item_count(), 1);
    EXPECT_EQ(floor->get_item(1)->def_number, lift_door);
    EXPECT_EQ(floor->room_count(), 0);
}

TEST_F(FirmFileTest, ARoundTripIntoATwinCarriesTheFitOut)
{
    fit_out();
    FirmFile& f = written();
    Firm& other = twin();
    // A second object reads the files, so nothing remembered by the writing one can hide a value
    // that never reached the disk.
    FirmFile back;
    back.set_path(f.path);
    ASSERT_TRUE(back.read_header()) << back.last_error;
    ASSERT_TRUE(back.read_layout_header()) << back.last_error;
    EXPECT_EQ(back.firm_type, 1);
    EXPECT_STREQ(back.description, "kept");
    ASSERT_EQ(back.build_firm(other.number), 1) << back.last_error;

    // Each floor line then loses its number: the search for a blank starts at index 6, where the
    // number stands, so "floor 1 textures 1 2 0 0 0" becomes " textures 1 2 0 0 0".
    std::vector<std::string> want = contents(*firm);
    std::vector<std::string> got = contents(other);
    // Floor numbers differ; the rest must not.
    for (auto* v : {&want, &got})
        for (std::string& s : *v)
            if (s.rfind("floor", 0) == 0)
                s = s.substr(s.find(' ', 6));
    EXPECT_EQ(got, want);
    // Guards against two equal lists that both lack the pool. The prefix matches one "pool at"
    // line and three "pool tile" lines.
    EXPECT_EQ(std::count_if(want.begin(), want.end(),
                            [](const std::string& s) { return s.rfind("pool", 0) == 0; }),
              4)
        << "the pool and its three tiles";
    // The size agrees with tiles of 8 cells on a floor of 32 x 32: from x = 4 there are 28 cells
    // left, room for 3 whole tiles, and from y = 0 there are 32, room for 4.
    EXPECT_NE(std::find(want.begin(), want.end(), "pool at 4,0 of 3x4"), want.end());
    // Both layouts arrive, although only "Suite" has a room standing on a floor; "Bar" travels in
    // the ".lay" alone.
    EXPECT_EQ(other.layout_count(), 2);
    EXPECT_STREQ(other.name, "Inn");
    EXPECT_TRUE(other.is_open());
}

TEST_F(FirmFileTest, AFirmWithoutLayoutsListsAndLoads)
{
    FirmFile& f = written();
    FirmFile back;
    back.set_path(f.path);
    EXPECT_TRUE(back.read_header());
    // The ".lay" is written and must read even when it holds no layout, otherwise such a firm
    // could be saved but not loaded.
    EXPECT_TRUE(back.read_layout_header()) << back.last_error;
    Firm& other = twin();
    EXPECT_EQ(back.build_firm(other.number), 1) << back.last_error;
}

// What a refused read leaves: the firm's items, layouts and name as before.
struct Snapshot
{
    std::vector<std::string> items;
    int32_t layouts = 0;
    std::string name;
    // Layouts alive in the global list, whoever owns them. A refused read that took its layouts
    // off the firm but left the objects behind would pass the firm's own count and fail this one.
    int32_t layout_objects = 0;
};

Snapshot snapshot(const Firm& f)
{
    int32_t live = 0;
    // Numbers can have gaps where a layout was removed, so count() alone would be too high.
    for (int32_t n = 1; n <= layout_list.count(); ++n)
        live += layout_list.get(n) != nullptr;
    return {contents(f), f.layout_count(), f.name, live};
}

TEST_F(FirmFileTest, DamagedTextsAreRefusedWithTheFirmUnchanged)
{
    fit_out();
    FirmFile& f = written();
    const std::string good = read_bytes(dir.path() + "/TEMP/DUZA_001.frm");
    const std::string lay = read_bytes(dir.path() + "/TEMP/DUZA_001.lay");
    // Changes the first match only, so an edit hits the first floor that has the text. If the text
    // is missing, the test is marked failed and the good text comes back, since replacing at npos
    // would throw.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        const size_t at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? t : t.replace(at, from.size(), to);
    };
    // Several cases sit just past a limit: a name of 81 characters, row 32 on a floor whose rows
    // run from 0 to 31, direction 4 when quarters run from 0 to 3, pool kind 6, option 256. The
    // pool moved to x = 0 keeps its width of 3, but 32 cells hold 4 tiles of 8. The last two cases
    // give the first floor a pool it never had, one of 1 x 1 and one starting at x = 40.
    const struct
    {
        const char* what;
        std::string text;
    } cases[] = {
        {"short divider", replaced(rule67 + "\r\nCode", std::string(66, '-') + "\r\nCode")},
        {"long name", replaced("Name = Inn", "Name = " + std::string(81, 'n'))},
        {"long code", replaced("Floor Texture = OAK", "Floor Texture = " + std::string(257, 'c'))},
        {"item off the floor", replaced("Item Pos = (2,2)", "Item Pos = (2,32)")},
        {"set off the floor", replaced("Set Pos = (10,10)", "Set Pos = (-1,10)")},
        {"direction 4", replaced("Item Dir = 1", "Item Dir = 4")},
        {"bad number", replaced("Item Z = 0.000000", "Item Z = nan")},
        {"letters in a count", replaced("Set Number = 1 ", "Set Number = x ")},
        {"missing item end", replaced("ItemEnd\r\n", "\r\n")},
        {"cut short", good.substr(0, good.size() / 2)},
        {"text after the end", good + "junk\r\n"},
        {"long layout name",
         replaced("Layout Name = Suite", "Layout Name = " + std::string(101, 's'))},
        {"pool kind 6", replaced("   2,1", "   6,1")},
        {"pool option 256", replaced("   3,200", "   3,256")},
        {"pool row cut", replaced("   3,200   3,200", "   3,200")},
        {"pool moved off its size", replaced("Pool Loc X1 = 4", "Pool Loc X1 = 0")},
        {"control character", replaced("Name = Inn", std::string("Name = I\x01n"))},
        {"pool size", replaced("Pool Recno = 0 \r\n" + std::string(24, '-') + "\r\n\r\n\r\n",
                               "Pool Recno = 1 \r\n" + std::string(24, '-') +
                                   "\r\n\r\n--------- Pool --------- \r\nPool Width = 1\r\nPool "
                                   "Height = 1\r\nPool Loc X1 = 0\r\nPool Loc Y1 = "
                                   "0\r\nPool Format :\r\n   1,0\r\n\r\n")},
        {"pool origin off the floor",
         replaced("Pool Recno = 0 \r\n" + std::string(24, '-') + "\r\n\r\n\r\n",
                  "Pool Recno = 1 \r\n" + std::string(24, '-') +
                      "\r\n\r\n--------- Pool --------- \r\nPool Width = 4\r\nPool Height = "
                      "4\r\nPool Loc X1 = 40\r\nPool Loc Y1 = 0\r\nPool Format :\r\n")},
    };
    // One twin serves all the cases, since a refusal must leave it as it was. The snapshot is
    // taken anew per case, so one failure doesn't spill into the next comparison.
    Firm& other = twin();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Snapshot before = snapshot(other);
        FirmFile back;
        back.set_path(f.path);
        // The texts go in directly, with no damaged file on disk. The ".lay" is good here, so its
        // layouts can be read and must be taken back when the ".frm" fails.
        EXPECT_EQ(back.build_firm_text(other.number, c.text, lay), 0);
        // The message must say where reading stopped.
        EXPECT_NE(back.last_error.find("line"), std::string::npos) << back.last_error;
        const Snapshot after = snapshot(other);
        EXPECT_EQ(after.items, before.items);
        EXPECT_EQ(after.layouts, before.layouts);
        EXPECT_EQ(after.layout_objects, before.layout_objects);
        EXPECT_EQ(after.name, before.name);
    }
    // A damaged ".lay" takes back the layouts read before its bad block.
    std::string bad_lay = lay;
    // The last match lies in the second of the two layouts, so the first has already been read
    // when the error comes. Damage to the first block would leave nothing to take back. The
    // misspelt key has the same 15 characters.
    const size_t second = bad_lay.rfind("Layout Width = ");
    ASSERT_NE(second, std::string::npos);
    bad_lay.replace(second, 15, "Layout Wodth = ");
    const Snapshot before = snapshot(other);
    FirmFile back;
    EXPECT_EQ(back.build_firm_text(other.number, good, bad_lay), 0);
    EXPECT_EQ(snapshot(other).layouts, before.layouts);
    EXPECT_EQ(snapshot(other).layout_objects, before.layout_objects);
}

TEST_F(FirmFileTest, LooserTextsStillRead)
{
    fit_out();
    FirmFile& f = written();
    const std::string good = read_bytes(dir.path() + "/TEMP/DUZA_001.frm");
    const std::string lay = read_bytes(dir.path() + "/TEMP/DUZA_001.lay");
    std::string lf;
    for (char c : good)
        if (c != '\r')
            lf += c;
    std::string no_dir = good;
    // The 14 is "Item Dir = 1" with its CR and LF, so the whole line goes. If the writer's text
    // changes and the search fails, erase and replace throw for the position npos, which ends the
    // test with an error.
    no_dir.erase(no_dir.find("Item Dir = 1\r\n"), 14);
    std::string unknown = good;
    unknown.replace(unknown.find("Item Code = DEF1"), 16, "Item Code = NOSUCH");
    std::string blanks = good;
    blanks.replace(blanks.find("Floor No = 1 "), 13, "Floor   No=1");
    const struct
    {
        const char* what;
        std::string text;
        // The fit-out puts 2 plain items and 2 set members on the first floor, so 4. With an
        // unknown code on the first item that one is left out and the load still succeeds with 3.
        int placed_on_first; // items on the first floor afterwards
    } cases[] = {
        {"LF line ends", lf, 4},
        {"last line without its end", good.substr(0, good.size() - 2), 4},
        {"no Dir line stands at 0", no_dir, 4},
        {"an unknown code is skipped", unknown, 3},
        {"blanks match any white space", blanks, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new twin per case, because these loads succeed and change the firm; the counts must
        // start from bare floors.
        Firm& other = twin();
        FirmFile back;
        back.set_path(f.path);
        ASSERT_EQ(back.build_firm_text(other.number, c.text, lay), 1) << back.last_error;
        EXPECT_EQ(other.get_floor(1)->item_count(), c.placed_on_first);
    }
}

TEST_F(FirmFileTest, AnotherFirmTypeIsRefusedUnchanged)
{
    fit_out();
    FirmFile& f = written();
    Firm& other = twin();
    // A second firm row of type 2 is needed, as the file's code "Duzav" belongs to type 1. The
    // twin is pointed at this row by its number.
    firm_defs.push_back(firm_defs[0]);
    firm_defs[1].head.number = 2;
    firm_defs[1].firm_type = 2;
    // push_back may have moved the vector's storage, so the resource has to be given the new
    // address before a row is looked up.
    firm_res.records = reinterpret_cast<uint8_t*>(firm_defs.data());
    firm_res.count = 2;
    other.firm_row = 2;
    // Gives the twin something to lose: on bare floors, a load that cleared first and refused
    // afterwards would go unnoticed.
    put_on(*other.get_floor(1), plain, 1, 1);
    const Snapshot before = snapshot(other);
    FirmFile back;
    back.set_path(f.path);
    ASSERT_TRUE(back.read_header());
    EXPECT_EQ(back.build_firm(other.number), 0);
    EXPECT_EQ(snapshot(other).items, before.items);
    EXPECT_EQ(other.layout_count(), 0);
    EXPECT_EQ(back.build_firm(99), 0) << "no such firm";
}

TEST_F(FirmFileTest, FreshNamesFillTheFirstGap)
{
    const struct
    {
        std::vector<const char*> present;
        const char* expected;
    } cases[] = {
        {{}, "DUZA_001.frm"},
        {{"001", "002", "004"}, "DUZA_003.frm"},
        {{"002"}, "DUZA_001.frm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // Files of the previous case would count as taken numbers, so the folder is emptied before
        // the library is set up again.
        fs::remove_all(dir.path() + "/SAVE/FIRM");
        firm_file_library.init("SAVE\\FIRM\\", ".frm");
        for (const char* n : c.present) {
            FirmFile f;
            f.set_path((std::string(user_folder) + "SAVE\\FIRM\\DUZA_" + n + ".frm").c_str());
            ASSERT_TRUE(f.write(firm->number, "")) << f.last_error;
        }
        // The files were written without going through the library, so it has to read the folder
        // again before a name is asked for.
        firm_file_library.rescan();
        FirmFile fresh;
        // The folder is passed without a closing backslash here and with one below; both give a
        // single separator.
        fresh.make_name((std::string(user_folder) + "SAVE\\FIRM").c_str(), ".frm", 1);
        const std::string p = fresh.path;
        EXPECT_EQ(p.substr(p.rfind('\\') + 1), c.expected);
        EXPECT_EQ(fresh.layout_path(), p.substr(0, p.size() - 4) + ".lay");
    }
    // The stem is four characters: "Duzav" is cut to "DUZA", and "AB" is filled up to "AB__"
    // before "_001". Type 0 has no code and takes "FIRM", and an empty folder adds no leading
    // backslash.
    FirmFile ab;
    ab.make_name("TEMP\\", ".frm", 2);
    EXPECT_STREQ(ab.path, "TEMP\\AB___001.frm");
    FirmFile none;
    none.make_name("", ".frm", 0);
    EXPECT_STREQ(none.path, "FIRM_001.frm");
}

// At namespace scope because the catcher is a lambda without captures and can reach only such
// variables.
std::string box_text;

TEST_F(FirmFileTest, LowSpaceRefusesAndLeavesNoFile)
{
    error_handler.catcher = [](const char* t) { box_text = t; };
    box_text.clear();
    // Replaces the measured free space in KB. The value -1, which TearDown puts back, turns the
    // override off, and -2 plays a query that failed.
    FirmFile::free_kb_for_tests = 999;
    FirmFile f;
    f.make_name("TEMP\\", ".frm", 1);
    EXPECT_FALSE(f.write(firm->number, ""));
    EXPECT_FALSE(box_text.empty());
    // is_empty throws if the path doesn't exist, so this also needs the folder to have been made
    // before the refusal.
    EXPECT_TRUE(fs::is_empty(dir.path() + "/TEMP"));
    FirmFile::free_kb_for_tests = -2;
    EXPECT_TRUE(f.write(firm->number, "")) << "a failed question skips the check";
    // An unwritable target leaves neither file nor temporary behind.
    FirmFile::free_kb_for_tests = -1;
    // A directory under the target's name can't be replaced by a file, which makes the write fail
    // late, after the space check.
    fs::create_directories(dir.path() + "/TEMP/BLOCK.frm");
    FirmFile blocked;
    blocked.set_path("TEMP\\BLOCK.frm");
    EXPECT_FALSE(blocked.write(firm->number, ""));
    EXPECT_FALSE(fs::exists(dir.path() + "/TEMP/BLOCK.lay"));
    // The pair from the successful write above is still in the folder, so the check is for ".new"
    // names and not for an empty folder.
    for (const auto& e : fs::directory_iterator(dir.path() + "/TEMP"))
        EXPECT_EQ(e.path().string().find(".new"), std::string::npos) << e.path();
    // The handler is global and outlives the test; left set, it would swallow the messages of
    // later tests.
    error_handler.catcher = nullptr;
}

TEST_F(FirmFileTest, TheLibraryListsSavesLoadsAndDeletes)
{
    // The closing backslash and the blank after it are trimmed, so joining a file name to the
    // folder gives one separator.
    firm_file_library.init("SAVE\\FIRM\\ ", ".frm");
    EXPECT_STREQ(firm_file_library.folder, "SAVE\\FIRM");
    fit_out();
    // Entry 0 asks for a new file under the next free name; a number from the list overwrites that
    // entry, as with 2 further down.
    ASSERT_TRUE(firm_file_library.save_firm(firm->number, "first", 0));
    ASSERT_TRUE(firm_file_library.save_firm(firm->number, "second", 0));
    // A pair whose ".lay" is gone and a ".frm" that does not read are not listed.
    dir.write("SAVE/FIRM/BROKEN.frm", "Version 1\r\n");
    dir.write("SAVE/FIRM/ALONE.frm", read_bytes(user_file("DUZA_001.frm")));
    firm_file_library.rescan();
    // Four ".frm" files lie in the folder and two are listed. The count is checked fatally because
    // the entries are dereferenced next; they are numbered from 1, so 0 and 3 give null.
    ASSERT_EQ(firm_file_library.count(), 2);
    EXPECT_STREQ(firm_file_library.get(1)->description, "first");
    EXPECT_STREQ(firm_file_library.get(2)->description, "second");
    EXPECT_EQ(firm_file_library.get(3), nullptr);
    EXPECT_EQ(firm_file_library.get(0), nullptr);

    ASSERT_TRUE(firm_file_library.save_firm(firm->number, "again", 2));
    firm_file_library.rescan();
    // Read after a rescan, so the description comes from the file and not from what save_firm
    // kept. The entry keeps its place, as its file name didn't change.
    EXPECT_STREQ(firm_file_library.get(2)->description, "again");

    Firm& other = twin();
    EXPECT_EQ(firm_file_library.load_into(other.number, 1), 1);
    EXPECT_EQ(other.get_floor(1)->item_count(), firm->get_floor(1)->item_count());
    EXPECT_EQ(firm_file_library.load_into(other.number, 7), 0);

    // Deleting takes both files of the pair. Entry 5 doesn't exist and must change nothing, so one
    // entry remains, the one whose files are numbered 002.
    firm_file_library.delete_entry(1);
    firm_file_library.delete_entry(5);
    EXPECT_EQ(firm_file_library.count(), 1);
    EXPECT_FALSE(fs::exists(user_file("DUZA_001.frm")));
    EXPECT_FALSE(fs::exists(user_file("DUZA_001.lay")));
    EXPECT_TRUE(fs::exists(user_file("DUZA_002.frm")));
}

} // namespace
