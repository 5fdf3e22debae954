/*
 * Keeps named texture controls in two parallel arrays: the full records, and the reduced period
 * and offset views handed to the device. init empties both, then walks the archive and passes each
 * member's text to add, which parses it and appends one entry to each array. A control is known by
 * its 1-based position, so find, get and device_view all count from 1.
 */
#include "enfx/TextCtrl.h"

#include "enfx/TexScriptReader.h"
#include "ilib/Misc.h"
#include "ilib/Reslx.h"

#include <algorithm>
#include <cstdio>

TextCtrlRes text_ctrl_res;

bool TextCtrlRes::parse(const char* text, int32_t length, const char* where, TextCtrlRecord& record)
{
    TexScriptReader r(where);
    r.open(text, length);
    // Parsing fills a local copy, so a failure halfway leaves the caller's record as it was.
    TextCtrlRecord c;
    c.id = record.id;
    r.skip();
    r.name(c.name, sizeof c.name);
    r.skip();
    c.cycle = r.integer();
    r.skip();
    c.offset = r.integer();
    if (r.failed()) {
        r.report();
        return false;
    }
    record = c;
    return true;
}

int32_t TextCtrlRes::add(const char* text, int32_t length, const char* where)
{
    TextCtrlRecord c;
    c.id = static_cast<int16_t>(records.size() + 1);
    // The result is ignored on purpose: a spoilt member still takes its place, or later controls
    // would shift to other numbers.
    parse(text, length, where, c);
    records.push_back(c);
    // No modulo by a cycle of 0 or less: such a control shifts nothing.
    TextureControl v{};
    if (c.cycle > 0) {
        v.period = static_cast<uint32_t>(c.cycle);
        v.offset = static_cast<uint32_t>(c.offset);
    }
    views.push_back(v);
    loaded = 1;
    return count();
}

void TextCtrlRes::init()
{
    free();
    loaded = 1;
    if (!Misc::file_exists(file_name))
        return;
    Reslx archive;
    if (!archive.open(file_name, 0, 0))
        return;
    // The id is an int16_t, which caps the count.
    const int32_t n = std::min<int32_t>(archive.count, INT16_MAX);
    for (int32_t i = 1; i <= n; ++i) {
        char where[96];
        const ReslxEntry* entry = archive.get_entry(i);
        std::snprintf(where, sizeof where, "%s(%.33s)", file_name, entry ? entry->name : "");
        const int32_t size = archive.size_of(i);
        const uint8_t* bytes = archive.read_entry(i);
        add(bytes ? reinterpret_cast<const char*>(bytes) : "", bytes ? size : 0, where);
    }
    archive.close();
}

void TextCtrlRes::free()
{
    records.clear();
    views.clear();
    loaded = 0;
}

int32_t TextCtrlRes::find(const char* name) const
{
    if (!name || !name[0])
        return 0;
    for (size_t i = 0; i < records.size(); ++i) {
        if (Misc::compare_nocase(records[i].name, name) == 0)
            return static_cast<int32_t>(i + 1);
    }
    return 0;
}

const TextCtrlRecord* TextCtrlRes::get(int32_t number) const
{
    return number >= 1 && number <= count() ? &records[static_cast<size_t>(number - 1)] : nullptr;
}

const TextureControl* TextCtrlRes::device_view(int32_t number) const
{
    return number >= 1 && number <= count() ? &views[static_cast<size_t>(number - 1)] : nullptr;
}
