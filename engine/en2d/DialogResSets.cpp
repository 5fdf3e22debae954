#include "en2d/DialogResSets.h"

#include "en2d/DialogDesc.h"
#include "ilib/ErrorHandler.h"
#include "ilib/Filemem.h"
#include "ilib/Filetxt.h"
#include "ilib/Misc.h"

#include <cctype>
#include <cstring>
#include <filesystem>

DialogResSets dialog_res_sets;

namespace {

enum class Member
{
    set,
    dialog,
    bitmap,
    font,
    text,
    sound,
    none
};

Member member_of(const char* keyword)
{
    static constexpr struct
    {
        const char* word;
        Member member;
    } words[] = {{"set", Member::set},   {"dialog", Member::dialog}, {"bitmap", Member::bitmap},
                 {"font", Member::font}, {"text", Member::text},     {"sound", Member::sound}};
    for (const auto& w : words) {
        if (Misc::text_equals_nocase(keyword, w.word))
            return w.member;
    }
    return Member::none;
}

// One spelling for every way of writing a path to the same file: the
// folder marks unified, "." and ".." resolved, letters folded.
std::string normalised(const char* path)
{
    std::string p(path);
    for (char& c : p) {
        c = c == '\\' ? '/' : char(std::tolower(static_cast<unsigned char>(c)));
    }
    return std::filesystem::path(p).lexically_normal().generic_string();
}

} // namespace

bool DialogTextSets::find(const char* section, const char* key, TextCollection::Entry*& entry) const
{
    entry = nullptr;
    return collection.find(section, key, &entry);
}

void DialogResSets::init()
{
    free();
    pool_.init();
    descs_.init(sizeof(DialogDesc*), 32, DialogDesc::compare_names);
    bitmaps.init(&pool_);
    fonts.init(&pool_);
    texts.collection.init(&pool_);
    sounds.init(&pool_);
    ready_ = true;
}

bool DialogResSets::load()
{
    return load(set_path);
}

bool DialogResSets::load(const char* path)
{
    init();
    if (!load_set_file(path)) {
        free();
        return false;
    }
    return true;
}

void DialogResSets::free()
{
    texts.collection.free();
    fonts.free();
    bitmaps.free();
    for (uint32_t i = 0; i < descs_.count(); ++i) {
        DialogDesc* d = nullptr;
        descs_.get_at(i, &d);
        delete d;
    }
    descs_.free();
    sounds.free();
    open_sets_.clear();
    pool_.free();
    ready_ = false;
}

bool DialogResSets::load_set_file(const char* path)
{
    if (!path)
        return true;
    const std::string key = normalised(path);
    for (const std::string& open : open_sets_) {
        if (open == key) {
            error_handler.error_box("DialogResSets : the set file \"%s\" names itself\n", path);
            return true;
        }
    }
    if (int(open_sets_.size()) >= max_set_depth) {
        error_handler.error_box("DialogResSets : set files nested deeper than %d at \"%s\"\n",
                                max_set_depth, path);
        return true;
    }
    Filetxt text;
    text.open(path);
    open_sets_.push_back(key);
    while (const char* t = text.token(1)) {
        const Member m = member_of(t);
        if (m == Member::none)
            continue;
        const char* named = text.token(1);
        if (!named)
            break;
        // The token buffer is reused by the readers.
        char file[Filetxt::token_size + 1];
        std::snprintf(file, sizeof file, "%s", named);
        switch (m) {
        case Member::set:
            load_set_file(file);
            break;
        case Member::dialog:
            load_desc_file(file);
            break;
        case Member::bitmap:
            bitmaps.load_table(file);
            break;
        case Member::font:
            fonts.load_table(file);
            break;
        case Member::text:
            texts.collection.load(file);
            break;
        case Member::sound:
            sounds.load_table(file);
            break;
        case Member::none:
            break;
        }
    }
    open_sets_.pop_back();
    return true;
}

namespace {
bool read_descs(DialogResSets& sets, Filetxt& text)
{
    while (text.has_token()) {
        auto* d = new DialogDesc;
        if (!d->read_from(text, sets) || !sets.add_desc(d)) {
            delete d;
            return false;
        }
    }
    return true;
}
} // namespace

bool DialogResSets::load_desc_file(const char* path)
{
    if (!ready_)
        return false;
    Filetxt text;
    text.open(path);
    return read_descs(*this, text);
}

bool DialogResSets::load_desc_memory(const void* image, int32_t size)
{
    if (!ready_)
        return false;
    Filetxt text;
    if (!text.open_memory(image, size))
        return false;
    return read_descs(*this, text);
}

bool DialogResSets::add_desc(DialogDesc* desc)
{
    if (!ready_ || !desc || !desc->name)
        return false;
    return descs_.add(&desc);
}

bool DialogResSets::find_desc(const char* name, DialogDesc*& desc) const
{
    desc = nullptr;
    if (!ready_ || !name)
        return false;
    const char* pooled = pool_.find(name);
    if (!pooled)
        return false;
    DialogDesc key;
    key.name = pooled;
    DialogDesc* probe = &key;
    uint32_t pos = 0;
    if (!descs_.find(&probe, &pos))
        return false;
    descs_.get_at(pos, &desc);
    return true;
}

DialogDesc* DialogResSets::desc_at(uint32_t n) const
{
    DialogDesc* d = nullptr;
    if (n >= descs_.count())
        return nullptr;
    descs_.get_at(n, &d);
    return d;
}

bool DialogResSets::find_bitmap(const char* name, uint8_t table_only, BitmapInfo2*& entry)
{
    entry = nullptr;
    if (!ready_ || !name || !name[0])
        return false;
    if (bitmaps.find(name, table_only, entry))
        return true;
    if (table_only)
        return false;
    bitmaps.add_whole_texture(name);
    return bitmaps.find(name, 0, entry);
}

bool DialogResSets::find_font(const char* name, DialogFontEntry*& entry) const
{
    entry = nullptr;
    if (!ready_)
        return false;
    return fonts.find_entry(name, entry);
}

bool DialogResSets::find_sound(const char* group, uint32_t word, DialogSoundEntry*& entry) const
{
    entry = nullptr;
    if (!ready_)
        return false;
    return sounds.find(group, word, entry);
}

const char* DialogResSets::add_unnamed_text(const char* text, int32_t length)
{
    if (!ready_ || !text || length <= 0)
        return nullptr;
    return texts.collection.add_unnamed(text, length);
}

const char* DialogResSets::intern(const char* name)
{
    if (!ready_)
        return nullptr;
    return pool_.intern(name);
}

const char* DialogResSets::find_name(const char* name) const
{
    if (!ready_ || !name)
        return nullptr;
    return pool_.find(name);
}

bool DialogResSets::load_pack_bitmaps(const void* image, int32_t size)
{
    if (!ready_)
        return false;
    return bitmaps.load_table_memory(image, size);
}
