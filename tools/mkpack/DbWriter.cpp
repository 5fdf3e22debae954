/*
 * Builds a dBase III table file from a text source. table_from_text reads the field lines up to
 * "-" and then takes the rows in one of two forms: texts between bars, padded as they are read, or
 * numbered "field=value" lines, collected first and then built by keyed_rows. Both forms end as
 * row strings with the fields at full width, and db_table puts the header, descriptors and
 * deletion flags around them. The order and lengths in the field list fix where a value lies in
 * its row.
 */
#include "DbWriter.h"

#include "MkpackIo.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>

namespace mkpack {

std::string db_table(const std::vector<Field>& fields, const std::vector<std::string>& rows)
{
    // Starts at 1 because the deletion flag takes the first byte of a row. Fields of length 10 and
    // 4 get the offsets 1 and 11, and row_size ends at 15.
    int row_size = 1;
    std::string descriptors;
    for (const Field& f : fields) {
        // The descriptor has 11 bytes for the name, so 10 characters leave a closing zero, and a
        // single byte for the length, hence 255.
        if (f.name.size() > 10 || f.length < 1 || f.length > 255)
            fail("bad field " + f.name);
        std::string d(32, 0);
        std::memcpy(d.data(), f.name.data(), f.name.size());
        d[11] = f.type;
        const std::string at = le32(static_cast<uint32_t>(row_size));
        std::memcpy(d.data() + 12, at.data(), 4);
        d[16] = static_cast<char>(f.length);
        descriptors += d;
        row_size += f.length;
    }
    // The general part, 32 bytes a field and the "\r" that ends the descriptors: with two fields
    // this is 97, which is where the first row begins.
    const int header_size = 32 + 32 * static_cast<int>(fields.size()) + 1;
    std::string head(32, 0);
    // Version 3 stands for a table without a memo file. The row count goes to byte 4, the header
    // size to byte 8 and the row size to byte 10; the other bytes, the date among them, stay zero.
    head[0] = 3;
    const std::string count = le32(static_cast<uint32_t>(rows.size()));
    std::memcpy(head.data() + 4, count.data(), 4);
    const std::string hs = le16(static_cast<uint16_t>(header_size));
    const std::string rs = le16(static_cast<uint16_t>(row_size));
    std::memcpy(head.data() + 8, hs.data(), 2);
    std::memcpy(head.data() + 10, rs.data(), 2);
    std::string out = head + descriptors + "\r";
    for (std::string row : rows) {
        // Rows are found by their fixed size, so a longer one would shift those after it. The 1
        // taken off is the deletion flag, which is added below.
        if (row.size() > static_cast<size_t>(row_size - 1))
            fail("row longer than its fields: " + row);
        row.resize(static_cast<size_t>(row_size - 1), ' ');
        out += " " + row;
    }
    return out + "\x1a";
}

namespace {

// "field=value ..." pairs; a word without "=" continues the value before it,
// so values may hold blanks.
std::map<std::string, std::string> pairs_of(const std::string& words_text)
{
    std::map<std::string, std::string> out;
    std::istringstream in(words_text);
    std::string word, last;
    while (in >> word) {
        // "name=Big door w=3" gives name "Big door" and w "3". Only the first "=" splits a word,
        // and runs of blanks inside a value shrink to one. A field given twice keeps its last
        // value.
        const size_t eq = word.find('=');
        if (eq == std::string::npos || eq == 0) {
            if (last.empty())
                fail("a value without its field: " + word);
            out[last] += " " + word;
            continue;
        }
        last = word.substr(0, eq);
        out[last] = word.substr(eq + 1);
    }
    return out;
}

// "{n:04}" in a placeholder value becomes the row number, zero-padded.
std::string with_number(std::string value, int n)
{
    for (size_t at = value.find('{'); at != std::string::npos; at = value.find('{', at)) {
        const size_t end = value.find('}', at);
        if (end == std::string::npos)
            fail("an unclosed { in " + value);
        int width = 0;
        // "{n:04}" is read as width 4, so "door{n:04}" becomes "door0007" for row 7. Plain "{n}"
        // keeps width 0 and gives "7".
        if (std::sscanf(value.c_str() + at, "{n:%d}", &width) != 1 &&
            value.compare(at, end - at + 1, "{n}") != 0)
            fail("unknown placeholder " + value.substr(at, end - at + 1));
        char digits[16];
        std::snprintf(digits, sizeof digits, "%0*d", width, n);
        value.replace(at, end - at + 1, digits);
        // The search goes on behind the inserted digits, so a value may hold several placeholders.
        at += std::strlen(digits);
    }
    return value;
}

// The wide form of a table's rows: "n field=value ..." lines (an indented
// line continues the one before), "@default field=value ...", "@count N"
// and "@placeholder field=value ..." for the rows no line gives. Numbers
// are right-aligned, texts left-aligned.
std::vector<std::string> keyed_rows(const std::vector<Field>& fields,
                                    const std::vector<std::string>& lines)
{
    // Continued lines are joined first, so that the loop below sees one whole row or directive at
    // a time.
    std::vector<std::string> joined;
    for (const std::string& l : lines) {
        if (!l.empty() && (l[0] == ' ' || l[0] == '\t')) {
            if (joined.empty())
                fail("a continued line without a row: " + l);
            joined.back() += " " + l;
        } else {
            joined.push_back(l);
        }
    }
    std::map<std::string, std::string> defaults, placeholder;
    std::map<int, std::map<std::string, std::string>> given;
    int count = 0;
    for (const std::string& l : joined) {
        const size_t blank = l.find(' ');
        const std::string head = l.substr(0, blank);
        const std::string rest = blank == std::string::npos ? "" : l.substr(blank + 1);
        if (head == "@default") {
            for (const auto& [k, v] : pairs_of(rest))
                defaults[k] = v;
        } else if (head == "@placeholder") {
            for (const auto& [k, v] : pairs_of(rest))
                placeholder[k] = v;
        } else if (head == "@count") {
            count = std::atoi(rest.c_str());
        } else {
            const int n = std::atoi(head.c_str());
            // Turning the number back into text refuses heads such as "07" or "7x", which atoi
            // alone would read as 7.
            if (n < 1 || std::to_string(n) != head)
                fail("a row line starts with its number: " + l);
            if (given.count(n))
                fail("row " + head + " given twice");
            given[n] = pairs_of(rest);
        }
    }
    // The highest given row can raise the count but never lower it: "@count 3" with a row 5 makes
    // five rows, and "@count 9" keeps nine.
    if (!given.empty())
        count = std::max(count, given.rbegin()->first);
    std::vector<std::string> rows;
    for (int n = 1; n <= count; ++n) {
        // The defaults come first and are then overlaid by the row's own values or, for a row not
        // given, by the placeholder's. Only placeholder values have their "{n}" replaced.
        std::map<std::string, std::string> values = defaults;
        const auto own = given.find(n);
        for (const auto& [k, v] : own != given.end() ? own->second : placeholder)
            values[k] = own != given.end() ? v : with_number(v, n);
        std::string row;
        for (const Field& f : fields) {
            const auto it = values.find(f.name);
            std::string value = it == values.end() ? "" : it->second;
            // This must come before the padding: the subtraction below is unsigned and would wrap
            // for a longer value.
            if (value.size() > static_cast<size_t>(f.length))
                fail("value longer than field " + f.name + ": " + value);
            if (f.type == 'N')
                value.insert(0, static_cast<size_t>(f.length) - value.size(), ' ');
            else
                value.resize(static_cast<size_t>(f.length), ' ');
            row += value;
            // Used values are taken out, so whatever is left after the loop was given under a name
            // the table doesn't have.
            values.erase(f.name);
        }
        if (!values.empty())
            fail("row " + std::to_string(n) + " names no field " + values.begin()->first);
        rows.push_back(row);
    }
    return rows;
}

} // namespace

std::string table_from_text(const std::string& text)
{
    std::vector<Field> fields;
    std::vector<std::string> rows;
    std::vector<std::string> keyed;
    bool in_rows = false;
    for (const std::string& l : content_lines(text)) {
        if (!in_rows) {
            if (l == "-") {
                in_rows = true;
                continue;
            }
            char name[16] = {}, type = 0;
            int length = 0;
            // The width 15 leaves room for the closing zero in name. Names of 11 to 15 characters
            // get through here and are refused by db_table.
            if (std::sscanf(l.c_str(), "%15s %c %d", name, &type, &length) != 3)
                fail("bad field line: " + l);
            fields.push_back(Field{name, type, length});
            continue;
        }
        // Each table uses one form: the first row line decides.
        if (!keyed.empty() || (rows.empty() && (l[0] == '@' || l.find('=') != std::string::npos))) {
            // Keyed lines are only collected here, because a later "@default" or "@count" applies
            // to the whole table, earlier rows included.
            keyed.push_back(l);
            continue;
        }
        std::string row;
        size_t start = 0;
        for (const Field& f : fields) {
            const size_t bar = l.find('|', start);
            std::string value =
                l.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
            if (value.size() > static_cast<size_t>(f.length))
                fail("value longer than field " + f.name + ": " + value);
            // In this form values are padded on the right whatever the field's type; only keyed
            // rows align numbers to the right.
            value.resize(static_cast<size_t>(f.length), ' ');
            row += value;
            // Without another bar, start moves to the line's end, where substr still gives an
            // empty text, so fields missing at the end become blanks.
            start = bar == std::string::npos ? l.size() : bar + 1;
        }
        rows.push_back(row);
    }
    if (!keyed.empty())
        rows = keyed_rows(fields, keyed);
    return db_table(fields, rows);
}

std::string table_from_source(const std::string& path)
{
    return table_from_text(read_file(path));
}

} // namespace mkpack

int db_command(const std::string& source, const std::string& out)
{
    mkpack::write_file(out, mkpack::table_from_source(source));
    return 0;
}
