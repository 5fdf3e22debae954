/*
 * Holds the shared animation entries and the name-sorted animation groups built from the ANIMATE
 * table. init creates the groups and lets each read its member table; from then on entries are
 * addressed by a 1-based number and groups by a 1-based position in name order. An entry's data
 * arrives either at once through acquire or in steps through add_ref and load_step, and both paths
 * share the entry's state, definition and reference count. release undoes either path when the
 * count reaches zero.
 */
#include "enfx/AnimRes.h"

#include "enfx/AnimGrp.h"
#include "enfx/ResWait.h"
#include "enfx/RowText.h"

#include "en3d/AnimDef.h"
#include "en3d/AnimDef_files.h"
#include "ilib/Filemem.h"
#include "ilib/Gameset.h"
#include "ilib/Misc.h"

#include <algorithm>
#include <cstdio>
#include <string>

AnimRes anim_res;

AnimEntry::AnimEntry() = default;
AnimEntry::~AnimEntry() = default;

void AnimEntry::init(const char* folder_name, const char* file_name)
{
    def.reset();
    state = idle;
    refs = 0;
    row_text::copy(folder, sizeof folder, folder_name);
    row_text::copy(name, sizeof name, file_name);
}

AnimRes::AnimRes() = default;
AnimRes::~AnimRes()
{
    free();
}

void AnimRes::init()
{
    free();
    load_table();
    loaded_ = 1;
}

// Groups go before the entries, since their members refer to entries by number. Definitions are
// then unloaded from the newest entry back, whatever their reference counts, so numbers and
// pointers handed out earlier are dead afterwards.
void AnimRes::free()
{
    for (auto& g : groups_) {
        g->free();
    }
    groups_.clear();
    for (auto e = entries_.rbegin(); e != entries_.rend(); ++e) {
        if ((*e)->def) {
            (*e)->def->unload(false);
        }
    }
    entries_.clear();
    loaded_ = 0;
}

void AnimRes::load_table()
{
    // The member tables replace the set's last table: copy the rows first.
    Db* db = gameset.get_table("ANIMATE");
    struct Row
    {
        std::string name, table, extra;
    };
    std::vector<Row> rows;
    const int32_t n = db ? db->row_count() : 0;
    for (int32_t i = 1; i <= n; ++i) {
        const char* r = db->row(i);
        const int32_t w = db->row_size();
        // The three texts sit side by side in the row: 32 characters of name from 0, 8 of table
        // from 32 and 4 of extra from 40.
        rows.push_back({row_text::field(r, w, 0, 32), row_text::field(r, w, 32, 8),
                        row_text::field(r, w, 40, 4)});
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        auto g = std::make_unique<AnimGrp>();
        // The number keeps the row's place in the table, counted from 1, and survives the sort
        // below; it is not the position that group and find_name use.
        g->number = static_cast<uint16_t>(i + 1);
        row_text::copy(g->name, sizeof g->name, rows[i].name);
        row_text::copy(g->table, sizeof g->table, rows[i].table);
        row_text::copy(g->extra, sizeof g->extra, rows[i].extra);
        groups_.push_back(std::move(g));
    }
    for (auto& g : groups_) {
        g->init(g->table);
    }
    // find_name searches by halves and needs this order under the same comparison. The sort is
    // stable, so groups of equal name stay in table order and the search yields the first of them.
    std::stable_sort(groups_.begin(), groups_.end(), [](const auto& a, const auto& b) {
        return Misc::compare_nocase(a->name, b->name) < 0;
    });
}

int32_t AnimRes::add(const AnimEntry* copy)
{
    auto e = std::make_unique<AnimEntry>();
    if (copy) {
        e->init(copy->folder, copy->name);
    }
    // Entries are held by pointer, so an AnimEntry* from get_slot stays valid while the list
    // grows. None is removed singly, so a number keeps its meaning until free.
    entries_.push_back(std::move(e));
    return count();
}

AnimEntry* AnimRes::get_slot(int32_t number)
{
    if (number < 1 || number > count()) {
        return nullptr;
    }
    return entries_[size_t(number - 1)].get();
}

int32_t AnimRes::find(const char* folder, const char* name) const
{
    for (int32_t i = count(); i >= 1; --i) {
        const AnimEntry& e = *entries_[size_t(i - 1)];
        if (Misc::compare_nocase(e.name, name ? name : "") == 0 &&
            Misc::compare_nocase(e.folder, folder ? folder : "") == 0) {
            return i;
        }
    }
    return 0;
}

int32_t AnimRes::find_name(const char* group) const
{
    const auto it =
        std::lower_bound(groups_.begin(), groups_.end(), group, [](const auto& g, const char* n) {
            return Misc::compare_nocase(g->name, n ? n : "") < 0;
        });
    if (it == groups_.end() || Misc::compare_nocase((*it)->name, group ? group : "") != 0) {
        return 0;
    }
    return static_cast<int32_t>(it - groups_.begin()) + 1;
}

AnimGrp* AnimRes::group(int32_t position)
{
    if (position < 1 || position > group_count()) {
        return nullptr;
    }
    return groups_[size_t(position - 1)].get();
}

void AnimRes::load_now(AnimEntry& e)
{
    using namespace anim_files;
    e.def = std::make_unique<AnimDef>();
    const Paths p(e.folder, e.name);
    // Declared before the readers, these buffers outlive them; both have to last until
    // load_from_readers returns.
    std::vector<uint8_t> source_hold, bones_hold;
    Filemem source, bones;
    const bool have_source = open_whole(p.source, kind_source, source, source_hold);
    const bool have_bones = open_whole(p.bones, kind_bones, bones, bones_hold);
    e.def->load_from_readers(have_source ? &source : nullptr, have_source ? source.size() : 0,
                             have_bones ? &bones : nullptr, have_bones ? bones.size() : 0, e.folder,
                             e.name, false);
}

int32_t AnimRes::acquire(int32_t number)
{
    AnimEntry* e = get_slot(number);
    if (!e) {
        return 0;
    }
    const std::string what = std::string(e->folder) + e->name + ".AM2";
    // A load begun by add_ref is finished here by repeated steps, not started again. With a count
    // of 1 from add_ref, this call raises it to 2 and reads nothing itself; only a first holder
    // without a definition reads the files at once.
    if (!res_wait::until_idle([&] { return e->state == AnimEntry::idle; },
                              [&] { load_step(number); }, what.c_str())) {
        // The entry stays empty for this holder.
        cancel(number);
        return ++e->refs;
    }
    ++e->refs;
    if (e->refs == 1 && !e->def) {
        load_now(*e);
    }
    return e->refs;
}

int32_t AnimRes::add_ref(int32_t number)
{
    AnimEntry* e = get_slot(number);
    if (!e) {
        return 0;
    }
    if (++e->refs == 1) {
        e->state = AnimEntry::wanted;
    }
    return e->refs;
}

void AnimRes::load_step(int32_t number)
{
    AnimEntry* e = get_slot(number);
    if (!e) {
        return;
    }
    switch (e->state) {
    case AnimEntry::wanted: {
        if (e->def) {
            e->state = AnimEntry::idle;
            return;
        }
        // A missing source is read at once, so that the definition reports
        // it instead of ending the program.
        const anim_files::Paths p(e->folder, e->name);
        if (!anim_files::exists(p.source, anim_files::kind_source)) {
            load_now(*e);
            e->state = AnimEntry::idle;
            return;
        }
        // This call ends once the source is named; the definition's own load_step first runs on
        // the next call.
        e->def = std::make_unique<AnimDef>();
        e->def->set_source(e->folder, e->name);
        e->state = AnimEntry::loading;
        return;
    }
    case AnimEntry::loading:
        e->def->load_step();
        if (e->def->is_idle()) {
            e->state = AnimEntry::idle;
        }
        return;
    default:
        return;
    }
}

bool AnimRes::is_idle(int32_t number)
{
    AnimEntry* e = get_slot(number);
    return !e || e->state == AnimEntry::idle;
}

void AnimRes::cancel(int32_t number)
{
    AnimEntry* e = get_slot(number);
    if (!e || e->state == AnimEntry::idle) {
        return;
    }
    // Only a load in progress needs cancel_load, and it comes before the unload. The reference
    // count is left alone, because acquire and release do their own counting around this call.
    if (e->def) {
        if (e->state == AnimEntry::loading) {
            e->def->cancel_load();
        }
        e->def->unload(false);
        e->def.reset();
    }
    e->state = AnimEntry::idle;
}

int32_t AnimRes::release(int32_t number)
{
    AnimEntry* e = get_slot(number);
    if (!e || e->refs <= 0) {
        return 0;
    }
    if (--e->refs == 0) {
        if (e->state == AnimEntry::idle) {
            if (e->def) {
                e->def->unload(false);
                e->def.reset();
            }
        } else {
            cancel(number);
        }
    }
    return e->refs;
}
