#include "tables/UserData.h"

#include "floors/FloorTables.h"
#include "items/ItemTables.h"
#include "tables/FirmDefTables.h"
#include "tables/ObjectResKinds.h"
#include "tables/TextureRes.h"
#include "tables/UnitModelTables.h"
#include "units/UnitTables.h"

#include "en2d/DialogResSets.h"
#include "en3d/TexDir.h"
#include "enfx/ModelDir.h"

#include "ilib/Db.h"
#include "ilib/ErrorHandler.h"
#include "ilib/Filetxt.h"
#include "ilib/Misc.h"
#include "ilib/Reslx.h"
#include "win32/Dir.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

UserDataList user_data_list;

namespace {

// Thrown by the fatal hook while a pack is read: a table's parser refused
// a member, and the pack is given up instead of the program.
struct PackRefused
{};

// The reports the readers gave while a pack was read, in order; the first
// explains a refusal.
std::vector<std::string> caught_reports;

// Keeps the readers' reports from showing for as long as it lives.
class ReportCatch
{
public:
    ReportCatch() : old_(error_handler.catcher)
    {
        error_handler.catcher = [](const char* text) { caught_reports.emplace_back(text); };
    }
    ~ReportCatch() { error_handler.catcher = old_; }
    ReportCatch(const ReportCatch&) = delete;
    ReportCatch& operator=(const ReportCatch&) = delete;

private:
    ErrorHandler::Catcher old_;
};

// Shows the reports as they would have shown, each once, in order.
void show_reports(const std::vector<std::string>& reports)
{
    for (size_t i = 0; i < reports.size(); ++i)
        if (std::find(reports.begin(), reports.begin() + long(i), reports[i]) ==
            reports.begin() + long(i))
            error_handler.error_box("%s", reports[i].c_str());
}

// Turns fatal reports into PackRefused for as long as it lives.
class FatalTrap
{
public:
    FatalTrap() : old_(error_handler.on_fatal)
    {
        error_handler.on_fatal = [] { throw PackRefused{}; };
    }
    ~FatalTrap() { error_handler.on_fatal = old_; }
    FatalTrap(const FatalTrap&) = delete;
    FatalTrap& operator=(const FatalTrap&) = delete;

private:
    ErrorHandler::Hook old_;
};

void reindex(ObjectRes& t)
{
    t.rebuild_indexes();
    t.sort_name_index();
    t.sort_extra_indexes();
}

// A table as it was before a pack: its records' bytes (the link steps also
// change rows of the class and type tables in place) and, for the bitmap
// tables, the archive their new records name.
struct TableMark
{
    ObjectRes* table = nullptr;
    ObjectResArchive* archive = nullptr;
    int32_t count = 0;
    std::string bytes;
    const char* archive_path = nullptr;

    void take(ObjectRes* t, ObjectResArchive* a = nullptr)
    {
        table = t;
        archive = a;
        if (!t)
            return;
        count = t->count;
        bytes.assign(reinterpret_cast<const char*>(t->records),
                     t->records ? size_t(t->count) * size_t(t->record_size()) : 0);
        if (a)
            archive_path = a->archive_path;
    }
    void restore()
    {
        if (!table)
            return;
        // Tables only grow while a pack is read: the old records still fit.
        table->count = count;
        if (!bytes.empty())
            std::memcpy(table->records, bytes.data(), bytes.size());
        if (archive)
            archive->archive_path = archive_path;
        reindex(*table);
    }
};

class PackMarks
{
public:
    PackMarks()
    {
        marks_[0].take(&item_res);
        marks_[1].take(item_res.item_class);
        marks_[2].take(item_res.item_type);
        marks_[3].take(&item_set_res);
        marks_[4].take(&model_texture_res);
        marks_[5].take(&texture_res);
        marks_[6].take(&set_t_res);
        marks_[7].take(floor_res.floor_bitmap, floor_res.floor_bitmap);
        marks_[8].take(firm_res.firm_bitmap, firm_res.firm_bitmap);
        marks_[9].take(&unit_model_res);
    }
    void restore()
    {
        for (TableMark& m : marks_)
            m.restore();
        // The model lists grew past the counts put back.
        unit_model_res.trim_to_counts();
    }

private:
    TableMark marks_[10];
};

bool has_extension(const char* name, const char* ext)
{
    const size_t n = std::strlen(name);
    const size_t e = std::strlen(ext);
    return n >= e && Misc::compare_nocase(name + n - e, ext) == 0;
}

// The member name without its extension equals base, without regard to case.
bool base_is(const char* name, const char* base)
{
    const char* dot = std::strrchr(name, '.');
    const size_t n = dot ? size_t(dot - name) : std::strlen(name);
    return n == std::strlen(base) && Misc::compare_nocase(std::string(name, n).c_str(), base) == 0;
}

// The files or the folders (without "." and "..") of a folder; linked
// folders, which may lead back up the tree, are not listed.
std::vector<std::string> list_entries(const std::string& folder, bool folders)
{
    std::vector<std::string> names;
    plat::FindData data;
    plat::FindHandle h = plat::find_first_file((folder + "*").c_str(), &data);
    for (bool more = h != nullptr; more; more = plat::find_next_file(h, &data)) {
        const bool is_folder = (data.attributes & plat::file_attribute_directory) != 0;
        if (folders ? plat::enters_folder(data) : !is_folder)
            names.emplace_back(data.name);
    }
    if (h)
        plat::find_close(h);
    return names;
}

// Reads one pack's members into the tables; any refusal leaves by PackRefused.
class PackReader
{
public:
    PackReader(int32_t number, const char* path) : number_(number), path_(path) {}

    // The member being read when the pack was given up.
    const char* member() const
    {
        return bitmaps_ && bitmaps_->info_name[0] ? bitmaps_->info_name : member_;
    }

    void read()
    {
        // The bitmap loaders name their member in their table.
        bitmaps_ = floor_res.floor_bitmap;
        clear_info(bitmaps_);
        floor_res.load_user_archive(path_);
        bitmaps_ = firm_res.firm_bitmap;
        clear_info(bitmaps_);
        firm_res.load_user_archive(path_);
        bitmaps_ = nullptr;
        if (!archive_.open(path_, 0, 0))
            throw PackRefused{};
        first_pass();
        second_pass();
        // Interface bitmaps go last: the dialog sets cannot be put back.
        for (const std::string& image : dialog_images_)
            dialog_res_sets.load_pack_bitmaps(image.data(), int32_t(image.size()));
        archive_.close();
    }

private:
    static void clear_info(ObjectRes* t)
    {
        if (t)
            t->info_name[0] = 0;
    }

    // The member's data as a text; the first token tells its table.
    const char* open_text(int32_t j, Filetxt& text)
    {
        const uint8_t* data = archive_.read_entry(j);
        text.open_memory(data ? data : reinterpret_cast<const uint8_t*>(""),
                         data ? archive_.size_of(j) : 0);
        const char* first = text.token(1);
        std::snprintf(first_, sizeof first_, "%s", first ? first : "");
        text.rewind();
        return first_;
    }

    // The member's data as a fixed-width table, checked by the table reader
    // before any table sees it.
    std::string open_db(int32_t j)
    {
        const uint8_t* data = archive_.read_entry(j);
        const int32_t size = data ? archive_.size_of(j) : 0;
        std::string image(
            reinterpret_cast<const char*>(data ? data : reinterpret_cast<const uint8_t*>("")),
            size_t(size));
        Db db;
        const bool ok = db.open_memory(image.data(), size, 0) != 0;
        db.free();
        if (!ok)
            throw PackRefused{};
        return image;
    }

    // The stored name need not end within its field.
    std::string entry_name(int32_t j) const
    {
        const ReslxEntry* e = archive_.get_entry(j);
        return std::string(e->name, strnlen(e->name, sizeof e->name));
    }

    void name_member(int32_t j, ObjectRes* table)
    {
        std::snprintf(member_, sizeof member_, "%s", entry_name(j).c_str());
        if (table)
            std::snprintf(table->info_name, sizeof table->info_name, "%s", member_);
    }

    // Appends are not indexed one by one: a table is indexed once before
    // the next search of it and at the end.
    void add_db(ObjectResSet& table, const std::string& image)
    {
        table.free_indexes();
        table.add_db_rows(image.data(), int32_t(image.size()));
        reindex(table);
    }

    void first_pass()
    {
        bool items = false;
        for (int32_t j = 1; j <= archive_.count; ++j) {
            const std::string entry = entry_name(j);
            const char* name = entry.c_str();
            if (has_extension(name, ".PRO")) {
                name_member(j, nullptr);
                Filetxt text;
                const char* first = open_text(j, text);
                if (Misc::compare_nocase(first, "ITEMVERSION") == 0) {
                    name_member(j, &item_res);
                    if (!items)
                        item_res.free_indexes();
                    items = true;
                    auto* r = reinterpret_cast<ItemDef*>(item_res.append_parsed(text, 1, 0));
                    r->user_pack = number_;
                } else if (Misc::compare_nocase(first, "UNITMODELVERSION") == 0) {
                    name_member(j, &unit_model_res);
                    unit_model_res.add_user_models(text);
                } else if (Misc::compare_nocase(first, "MODELTEXTUREVERSION") == 0) {
                    name_member(j, &model_texture_res);
                    model_texture_res.add_user_rows(text);
                }
            } else if (has_extension(name, ".DBF")) {
                name_member(j, nullptr);
                const std::string image = open_db(j);
                if (base_is(name, "texture")) {
                    name_member(j, &texture_res);
                    add_db(texture_res, image);
                } else {
                    dialog_images_.push_back(image);
                }
            }
        }
        if (items)
            reindex(item_res);
    }

    void second_pass()
    {
        bool sets = false;
        for (int32_t j = 1; j <= archive_.count; ++j) {
            const std::string entry = entry_name(j);
            const char* name = entry.c_str();
            if (has_extension(name, ".PRO")) {
                name_member(j, nullptr);
                Filetxt text;
                if (Misc::compare_nocase(open_text(j, text), "ITEMSETVERSION") != 0)
                    continue;
                name_member(j, &item_set_res);
                if (!sets)
                    item_set_res.free_indexes();
                sets = true;
                item_set_res.append_parsed(text, 1, 0);
            } else if (has_extension(name, ".DBF") && base_is(name, "set_t")) {
                name_member(j, &set_t_res);
                add_db(set_t_res, open_db(j));
            }
        }
        if (sets)
            reindex(item_set_res);
    }

    int32_t number_;
    const char* path_;
    ObjectRes* bitmaps_ = nullptr;
    Reslx archive_;
    char member_[40] = {};
    char first_[Filetxt::token_size + 1] = {};
    std::vector<std::string> dialog_images_;
};

} // namespace

bool UserDataPack::load(const char* pack_path)
{
    PackMarks marks;
    PackReader reader(number, pack_path);
    bool refused = false;
    caught_reports.clear();
    try {
        const ReportCatch quiet;
        const FatalTrap trap;
        // Checked first: the bitmap loaders end the program on an archive
        // they cannot open.
        Reslx probe;
        if (!probe.open(pack_path, 0, 0))
            throw PackRefused{};
        probe.close();
        reader.read();
    } catch (const PackRefused&) {
        refused = true;
    }
    std::vector<std::string> reports;
    reports.swap(caught_reports);
    if (!refused) {
        show_reports(reports);
        return true;
    }
    marks.restore();
    // One box for the pack, with the reader's reason.
    error_handler.error_box("User data pack %s is damaged (%s) and is skipped. %s", pack_path,
                            reader.member()[0] ? reader.member() : "archive",
                            reports.empty() ? "" : reports.front().c_str());
    return false;
}

void UserDataList::scan()
{
    if (!plat::dir_exists(folder))
        return;
    // The directories index the packs too: what they say of a pack that is
    // then refused is said in the pack's own box.
    caught_reports.clear();
    {
        const ReportCatch quiet;
        model_dir.add("userdata", 1);
        model_dir.reset_flags(false);
        tex_dir.add_folder("userdata", false, nullptr, false);
        if (plat::dir_exists("userdata\\interface"))
            tex_dir.add_folder("userdata\\interface", true, "INTERFACE", false);
        tex_dir.rescan(false);
    }
    directory_reports_.swap(caught_reports);
    scan_folder(folder);
    show_reports(directory_reports_);
    directory_reports_.clear();
}

void UserDataList::scan_folder(const std::string& at)
{
    for (const std::string& name : list_entries(at, false)) {
        if (!has_extension(name.c_str(), ".res"))
            continue;
        const std::string path = at + name;
        auto pack = std::make_unique<UserDataPack>();
        packs_.push_back(std::move(pack));
        UserDataPack& p = *packs_.back();
        p.number = count();
        // A cut path would name another file.
        if (path.size() >= sizeof p.path) {
            error_handler.error_box("User data pack path is too long: %.200s...", path.c_str());
            continue;
        }
        std::memcpy(p.path, path.c_str(), path.size() + 1);
        if (!p.load(p.path))
            forget_reports_naming(p.path);
    }
    for (const std::string& name : list_entries(at, true))
        scan_folder(at + name + "\\");
}

void UserDataList::forget_reports_naming(const char* path)
{
    // The directories spell the folder their own way.
    auto names = [path](const std::string& r) {
        const char* end = path + std::strlen(path);
        return std::search(r.begin(), r.end(), path, end, [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) ==
                          std::tolower(static_cast<unsigned char>(b));
               }) != r.end();
    };
    std::erase_if(directory_reports_, names);
}

void UserDataList::clear()
{
    while (!packs_.empty())
        packs_.pop_back();
}

const UserDataPack* UserDataList::pack(int32_t n) const
{
    return n >= 1 && n <= count() ? packs_[size_t(n - 1)].get() : nullptr;
}

UserDataPack* UserDataList::pack(int32_t n)
{
    return n >= 1 && n <= count() ? packs_[size_t(n - 1)].get() : nullptr;
}
