#include "DbWriter.h"

#include "MkpackIo.h"

#include <cstdio>
#include <cstring>

namespace mkpack {

std::string db_table(const std::vector<Field>& fields, const std::vector<std::string>& rows)
{
    int row_size = 1;
    std::string descriptors;
    for (const Field& f : fields) {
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
    const int header_size = 32 + 32 * static_cast<int>(fields.size()) + 1;
    std::string head(32, 0);
    head[0] = 3;
    const std::string count = le32(static_cast<uint32_t>(rows.size()));
    std::memcpy(head.data() + 4, count.data(), 4);
    const std::string hs = le16(static_cast<uint16_t>(header_size));
    const std::string rs = le16(static_cast<uint16_t>(row_size));
    std::memcpy(head.data() + 8, hs.data(), 2);
    std::memcpy(head.data() + 10, rs.data(), 2);
    std::string out = head + descriptors + "\r";
    for (std::string row : rows) {
        if (row.size() > static_cast<size_t>(row_size - 1))
            fail("row longer than its fields: " + row);
        row.resize(static_cast<size_t>(row_size - 1), ' ');
        out += " " + row;
    }
    return out + "\x1a";
}

std::string table_from_text(const std::string& text)
{
    std::vector<Field> fields;
    std::vector<std::string> rows;
    bool in_rows = false;
    for (const std::string& l : content_lines(text)) {
        if (!in_rows) {
            if (l == "-") {
                in_rows = true;
                continue;
            }
            char name[16] = {}, type = 0;
            int length = 0;
            if (std::sscanf(l.c_str(), "%15s %c %d", name, &type, &length) != 3)
                fail("bad field line: " + l);
            fields.push_back(Field{name, type, length});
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
            value.resize(static_cast<size_t>(f.length), ' ');
            row += value;
            start = bar == std::string::npos ? l.size() : bar + 1;
        }
        rows.push_back(row);
    }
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
