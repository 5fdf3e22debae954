// The sandbox table: one key-value text member per sandbox game.
#include "flow/FlowTables.h"

#include "tables/SaveBlock.h"

#include "ilib/Filetxt.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The rest of the cursor's line, at most n characters; the cursor moves to
// the start of the next line. False at the end of the text.
bool raw_line(Filetxt& text, std::string& out, size_t n)
{
    // Characters past n are dropped but still passed over, so n = 0 skips a line. A blank line
    // gives true with an empty string.
    out.clear();
    char*& c = text.cursor;
    if (!c || *c == Filetxt::end_mark)
        return false;
    while (*c != '\r' && *c != Filetxt::end_mark) {
        if (out.size() < n)
            out += *c;
        ++c;
    }
    if (*c == '\r') {
        ++c;
        if (*c == '\n')
            ++c;
    }
    return true;
}

} // namespace

void SandboxRes::unload()
{
    RecordTable::unload();
    descriptions_.clear();
}

// The 1-based place is worked out from the row's address: two record sizes past the start gives 3.
// A row outside the table gives 0.
int32_t SandboxRes::position(const SandboxRow& r) const
{
    const auto* at = reinterpret_cast<const uint8_t*>(&r);
    if (!records || at < records || at >= records + int64_t(capacity) * record_size())
        return 0;
    return static_cast<int32_t>((at - records) / record_size()) + 1;
}

void SandboxRes::parse_row(Filetxt& text, SandboxRow& r)
{
    expect(text, "Id");
    read_string(text, r.head.name, name_size);
    // An Id of "12" gives 12; one without leading digits gives 0.
    r.number = static_cast<int32_t>(std::strtol(r.head.name, nullptr, 10));
    expect(text, "Save");
    read_string(text, r.save, SandboxRow::text_size - 1);
    expect(text, "Image");
    read_string(text, r.image, SandboxRow::text_size - 1);
    expect(text, "Name");
    std::string line;
    raw_line(text, line, SandboxRow::max_line);
    const size_t from = line.find_first_not_of(" \t:=");
    // At most text_size - 1 characters are written, so a name that fills the field relies on the
    // last byte being zero already.
    std::strncpy(r.name, from == std::string::npos ? "" : line.c_str() + from,
                 SandboxRow::text_size - 1);
    raw_line(text, line, 0); // the line after the name
    std::string description;
    // Lines keep their blanks, and empty lines stay as bare line feeds. The end mark must stand at
    // the very start of its line, in small letters.
    while (raw_line(text, line, SandboxRow::max_line)) {
        if (line.compare(0, 5, "<end>") == 0)
            break;
        description += line;
        description += '\n';
    }
    const size_t at = static_cast<size_t>(position(r));
    if (descriptions_.size() < at + 1)
        descriptions_.resize(at + 1);
    descriptions_[at] = description;
}

bool SandboxRes::io_row(File& file, SandboxRow& r, bool writing)
{
    const size_t at = static_cast<size_t>(position(r));
    if (descriptions_.size() < at + 1)
        descriptions_.resize(at + 1);
    if (writing) {
        // The copy lets the field go out as 0 while the live row stays as it is. The text follows
        // the row as a string, and reading takes the two in the same order.
        SandboxRow image = r;
        image.description = 0;
        return SaveBlock::write(file, &image, sizeof image) &&
               SaveBlock::write_string(file, descriptions_[at].c_str());
    }
    if (!SaveBlock::read_exact(file, &r, sizeof r))
        return false;
    r.description = 0;
    const char* d = nullptr;
    if (!SaveBlock::read_string(file, &d))
        return false;
    descriptions_[at] = d ? d : "";
    return true;
}

const SandboxRow* SandboxRes::find(int32_t number) const
{
    // Searched from the end, so of two rows with one number the later wins.
    for (int32_t n = count; n >= 1; --n)
        if (row(n)->number == number)
            return row(n);
    return nullptr;
}

// The pointer leads into descriptions_, so it holds only until that text is replaced, the vector
// grows or the table is unloaded.
const char* SandboxRes::description(const SandboxRow& r) const
{
    const size_t at = static_cast<size_t>(position(r));
    return at != 0 && at < descriptions_.size() ? descriptions_[at].c_str() : "";
}
