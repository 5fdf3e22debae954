// dBase III tables: the form of the set archives' tables and of the dialog
// system's bitmap, font and sound tables. `mkpack db` writes one table file
// from a table source: "name type length" lines (C text, N number), a "-"
// line, then one row a line with "|" between the fields.
#pragma once

#include <string>
#include <vector>

namespace mkpack {

struct Field
{
    std::string name;
    char type;
    int length;
};

// The table's bytes: header, one descriptor a field, rows of blank-padded
// field texts behind a blank deletion flag, end mark.
std::string db_table(const std::vector<Field>& fields, const std::vector<std::string>& rows);
// The table of a table source's text.
std::string table_from_text(const std::string& text);
// The same, read from a file.
std::string table_from_source(const std::string& path);

} // namespace mkpack

// mkpack db <source> <out>
int db_command(const std::string& source, const std::string& out);
