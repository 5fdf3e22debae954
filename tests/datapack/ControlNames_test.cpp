// The reading of the control names that interface sources look up, on
// small sources written in the test: each case gives the sources and the
// names it must find, no more; a lookup it cannot follow is listed, never
// dropped; the list survives its text form.
#include "ControlNames.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using control_names::Found;
using control_names::Source;

// Folds the finds into a set of prefixed names, so order, repeats and the place of each lookup
// drop out of the comparison. A name found both as a child and as a description stays two entries:
// {"Box", false} gives "desc Box", {"Box", true} gives "child Box".
std::set<std::string> names_of(const Found& f)
{
    std::set<std::string> out;
    for (const control_names::Name& n : f.names)
        out.insert((n.child ? "child " : "desc ") + n.name);
    return out;
}

// Each case is scanned on its own and the whole set of names is compared, so a name too many fails
// as surely as a missing one. Several cases therefore plant a decoy: "Third" lies past the loop's
// bound of 2, "HelpA" is another field of the record, "NotARow" goes to a different class, and
// IdleLines is an alias of which no object is made.
TEST(ControlNames, EachLookupFormGivesItsNamesAndNoOthers)
{
    // The numbers in the sources can be traced by hand. "Row%02d" with i + 1 for i from 0 to 2
    // gives Row01 to Row03. FloorRow passes 0 for kind, so words[0] makes "FloorRow"; SetRow
    // passes 1 but overrides create, so "SetRow" must not appear and its own "SetOwnRow" must. In
    // the forwarding case two callers give two joined names, not the four that mixing their parts
    // would give.
    const struct
    {
        const char* what;
        // Pairs of a file name and its text, handed to one scan together. The cases with a header
        // and a .cpp need that: the class, its members and its bases are in one file, the
        // functions that look names up in the other.
        std::vector<Source> sources;
        // The full expected set in the form names_of gives. A layout lookup adds the _1280 name
        // beside the plain one, so "Up" alone must bring both "child Up" and "child Up_1280",
        // while a name written out as "Row_1280_BG" stands as it is.
        std::set<std::string> names;
    } cases[] = {
        {"literals, a ternary's branches and a description made",
         {{"a.cpp", "bool M::create(uint32_t p)\n{\n"
                    "    if (!create_dialog(\"Box\", p))\n        return false;\n"
                    "    ok = find_in(dialog, \"BoxOk\");\n"
                    "    pick = find_in(dialog, k == 0 ? \"BoxOne\" : \"BoxTwo\");\n"
                    "    return true;\n}\n"}},
         {"desc Box", "child BoxOk", "child BoxOne", "child BoxTwo"}},
        {"both layouts of a layout lookup",
         {{"a.cpp",
           "void M::bind()\n{\n    up = find_layout_control(\"Up\");\n"
           "    char n[64];\n    down = find_in(dialog, layout_name(\"Down\", n, 64));\n}\n"}},
         {"child Up", "child Up_1280", "child Down", "child Down_1280"}},
        {"a table's elements at the indices a constant loop takes",
         {{"a.cpp", "constexpr const char* names[3] = {\"First\", \"Second\", \"Third\"};\n"
                    "constexpr int used = 2;\n"
                    "void M::bind()\n{\n    for (int i = 0; i < used; ++i)\n"
                    "        h[i] = find_in(dialog, names[i]);\n}\n"}},
         {"child First", "child Second"}},
        {"a format's numbers from its loop",
         {{"a.cpp", "void M::bind()\n{\n    for (int i = 0; i < 3; ++i) {\n"
                    "        char n[32];\n"
                    "        std::snprintf(n, sizeof n, \"Row%02d\", i + 1);\n"
                    "        rows[i] = find_in(dialog, n);\n    }\n}\n"}},
         {"child Row01", "child Row02", "child Row03"}},
        {"a record's field of a table of records",
         {{"a.cpp",
           "struct Pick\n{\n    const char* name;\n    int choice;\n    const char* help;\n};\n"
           "const Pick picks[] = {{\"PickA\", 1, \"HelpA\"}, {\"PickB\", 2, \"HelpB\"}};\n"
           "void M::bind()\n{\n    for (const Pick& p : picks)\n"
           "        h[p.choice] = find_in(dialog, p.name);\n}\n"}},
         {"child PickA", "child PickB"}},
        {"a forwarding helper, each caller's parts kept together",
         {{"a.cpp", "uint32_t part(uint32_t d, const char* screen, const char* suffix)\n{\n"
                    "    return Menu::find_in(d, (std::string(screen) + suffix).c_str());\n}\n"
                    "void Save::bind() { ok = part(dialog, \"SaveMenu\", \"SaveButton\"); }\n"
                    "void Load::bind() { ok = part(dialog, \"LoadMenu\", \"LoadButton\"); }\n"}},
         {"child SaveMenuSaveButton", "child LoadMenuLoadButton"}},
        {"a member set by callers of its own class only",
         {{"row.h", "class Row : public ListRecord\n{\npublic:\n    const char* name = nullptr;\n"
                    "    void set_name(const char* n) { name = n; }\n"
                    "    bool create(uint32_t p) override;\n};\n"
                    "class Box\n{\npublic:\n    void set_name(const char* n);\n};\n"},
          {"row.cpp", "bool Row::create(uint32_t p)\n{\n    return create_row_dialog(name, p);\n}\n"
                      "ListRecord* make()\n{\n    auto* r = new Row;\n"
                      "    r->set_name(\"RowOfList\");\n    return r;\n}\n"
                      "void other()\n{\n    Box b;\n    b.set_name(\"NotARow\");\n}\n"}},
         {"desc RowOfList"}},
        {"a member a derived constructor gives, for the objects that run the function",
         {{"r.h", "class Row : public ListRecord\n{\npublic:\n"
                  "    explicit Row(int s) : kind(s) {}\n    bool create(uint32_t p) override;\n"
                  "    int kind;\n};\n"
                  "class FloorRow final : public Row\n{\npublic:\n    FloorRow() : Row(0) {}\n};\n"
                  "class SetRow final : public Row\n{\npublic:\n    SetRow() : Row(1) {}\n"
                  "    bool create(uint32_t p) override;\n};\n"},
          {"r.cpp",
           "constexpr const char* words[2] = {\"Floor\", \"Set\"};\n"
           "bool Row::create(uint32_t p)\n{\n    char n[64];\n"
           "    std::snprintf(n, sizeof n, \"%sRow\", words[kind]);\n"
           "    return create_row_dialog(n, p);\n}\n"
           "bool SetRow::create(uint32_t p) { return create_row_dialog(\"SetOwnRow\", p); }\n"}},
         {"desc FloorRow", "desc SetOwnRow"}},
        {"a null guard names nothing of its own; a constant condition picks",
         {{"a.cpp",
           "uint32_t named(uint32_t d, const char* name, const char* suffix)\n{\n"
           "    char full[300];\n"
           "    std::snprintf(full, sizeof full, \"%s%s\", name ? name : \"\", suffix);\n"
           "    return find_in(d, full);\n}\n"
           "constexpr bool wide = false;\n"
           "void M::bind() { t = named(dialog, \"Cell\", wide ? \"Wide\" : \"Text\"); }\n"}},
         {"child CellText"}},
        {"the parts of a path",
         {{"a.cpp", "void M::bind() { t = find_path(panel, \"Group/Inner/Text\"); }\n"}},
         {"child Group", "child Inner", "child Text"}},
        {"a template's parameter for the classes it is made for and runs",
         {{"t.h",
           "template <class N> class Lines\n{\npublic:\n"
           "    void bind(uint32_t d) { h = find_in(d, N::prefix); }\n};\n"
           "struct UsedNaming { static constexpr const char* prefix = \"UsedLines\"; };\n"
           "struct IdleNaming { static constexpr const char* prefix = \"IdleLines\"; };\n"
           "using UsedLines = Lines<UsedNaming>;\nusing IdleLines = Lines<IdleNaming>;\n"
           "class Owner\n{\npublic:\n    UsedLines lines;\n"
           "    std::unique_ptr<Lines<UsedNaming>> more[2];\n    void go(uint32_t d);\n};\n"},
          {"t.cpp",
           "void Owner::go(uint32_t d)\n{\n    lines.bind(d);\n    more[0]->bind(d);\n}\n"}},
         {"child UsedLines"}},
        {"the branch of the layout the lookup is made in",
         {{"a.cpp", "void M::bind(bool large_bg)\n{\n    char n[64];\n"
                    "    if (large_bg && large_layout())\n"
                    "        bg = find_in(dialog, \"Row_1280_BG\");\n    else\n"
                    "        bg = find_in(dialog, layout_name(\"Row_BG\", n, 64));\n}\n"}},
         {"child Row_1280_BG", "child Row_BG", "child Row_BG_1280"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Found f = control_names::scan(c.sources);
        EXPECT_EQ(names_of(f), c.names);
        // Every case must also be followed to its end. The message is evaluated when the check
        // fails, and then the list has an entry, so front() is not called on an empty vector.
        EXPECT_TRUE(f.unresolved.empty()) << f.unresolved.front();
    }
}

// The lookup that can be followed must still be found beside the one that cannot: one unknown name
// neither stops the scan nor adds a guessed name.
TEST(ControlNames, ALookupItCannotFollowIsListedWithItsPlace)
{
    const Found f = control_names::scan(
        {{"m.cpp", "void M::bind()\n{\n    ok = find_in(dialog, \"Ok\");\n"
                   "    other = find_in(dialog, name_from_somewhere_else());\n}\n"}});
    EXPECT_EQ(names_of(f), std::set<std::string>{"child Ok"});
    // An ASSERT, since the next check reads element 0 and must not run on an empty list.
    ASSERT_EQ(f.unresolved.size(), 1u);
    EXPECT_EQ(f.unresolved[0].rfind("m.cpp:4: name_from_somewhere_else()", 0), 0u)
        << f.unresolved[0];
}

// Two halves: a list written as text and read back must keep its fields and order, and a form with
// a wildcard must match a name as a whole.
TEST(ControlNames, TheListSurvivesItsTextAndFormsFitTheirNames)
{
    Found f;
    // One find of each kind, so the child flag has to travel with its name. The second name holds
    // a # of its own, which the text form must carry through unchanged.
    f.names = {{"Box", false, "a.cpp:3"}, {"Row#Text", true, "b.cpp:9"}};
    f.unresolved = {"c.cpp:2: name()"};
    const Found back = control_names::from_text(control_names::to_text(f));
    // The size is asserted before names[1] is read. That index also shows that the order of the
    // list is kept.
    ASSERT_EQ(back.names.size(), 2u);
    EXPECT_EQ(back.names[1].name, "Row#Text");
    EXPECT_TRUE(back.names[1].child);
    EXPECT_EQ(back.names[1].where, "b.cpp:9");
    EXPECT_EQ(back.unresolved, f.unresolved);

    // In these rows # needs at least one digit and takes several: "Row12Text" fits, while
    // "RowText" and "RowAText" do not. A * takes the "Ok" of "OkButton", but the form must reach
    // the end of the name, so "OkButtons" fails. A form without either fits its own spelling.
    const struct
    {
        const char* form;
        const char* name;
        bool fits;
    } cases[] = {
        {"Row#Text", "Row12Text", true}, {"Row#Text", "RowText", false},
        {"Row#Text", "RowAText", false}, {"*Button", "OkButton", true},
        {"*Button", "OkButtons", false}, {"Plain", "Plain", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.form) + " " + c.name);
        EXPECT_EQ(control_names::fits(c.form, c.name), c.fits);
    }
}

} // namespace
