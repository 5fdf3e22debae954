// The dialog and control names the interface sources look up, read from the
// sources themselves so that a new lookup joins the pack check on its own.
// The reading follows a lookup's name argument back to where it comes from:
// literals, the tables and variables it is taken from (with a table's
// constant indices and the field of its rows), the names that formats and
// joins build (with the numbers of constant loops), the values a member is
// given through its setter by callers of the object's class, and the
// arguments that each caller of a forwarding helper passes in, one caller
// at a time so that the parts of one name stay together. A lookup whose
// name it cannot follow is listed as unresolved, so that it is seen rather
// than skipped.
#pragma once

#include <string>
#include <vector>

namespace control_names {

struct Source
{
    std::string path; // as reports name it
    std::string text;
};

// One name asked for. In a name, '#' stands for a run of digits and '*' for
// any text the sources leave open.
struct Name
{
    std::string name;
    bool child = false; // found below a dialog; else a description made
    std::string where;  // "file:line" of the first lookup asking for it
};

struct Found
{
    std::vector<Name> names;             // sorted by name, once per name and kind
    std::vector<std::string> unresolved; // "file:line: the name argument"
};

Found scan(const std::vector<Source>& sources);

// The list as the build writes it and the check reads it, one line each:
// "desc NAME WHERE", "child NAME WHERE", "unresolved WHERE: TEXT".
std::string to_text(const Found& found);
Found from_text(const std::string& text);

// Whether the name fits the form: '#' one or more digits, '*' any text.
bool fits(const std::string& form, const std::string& name);

} // namespace control_names
