/*
 * Builds a group of animation members from a table of fixed-width text rows and loads their
 * resources together. init() reads the rows and resolves file, script and sound names to numbers.
 * Loading then runs either at once through acquire(), or in slices: add_ref() marks the group
 * wanted, and repeated load_step() calls take the references, then load each member until the
 * group is idle. refs counts the holders; the last release() gives back what was taken. next is
 * the 1-based position both loading phases share, and cancel() relies on it.
 */
#include "enfx/AnimGrp.h"

#include "enfx/AnimRes.h"
#include "enfx/AnimScr.h"
#include "enfx/ResWait.h"
#include "enfx/RowText.h"

#include "en/services/SoundServices.h"
#include "en/services/TableServices.h"
#include "ilib/ErrorHandler.h"
#include "ilib/Gameset.h"
#include "win32/Clock.h"

#include <string>

// load_step measures its time budget through this pointer, so another tick source can be put in
// its place.
uint32_t (*AnimGrp::clock)() = plat::get_tick_count;

void AnimGrp::init(const char* member_table)
{
    free();
    refs = 0;
    load(member_table);
    next = 0;
    initialised = 1;
}

void AnimGrp::free()
{
    if (!initialised) {
        return;
    }
    // References must be released before this, because clearing the members loses the numbers
    // needed to release them.
    members.clear();
    initialised = 0;
}

int32_t AnimGrp::parse_state_code(const char* text)
{
    const std::string s = text ? text : "";
    // Reading past the end gives a null character, so short texts need no length tests.
    auto at = [&](size_t i) { return i < s.size() ? s[i] : '\0'; };
    if (at(0) == 'J') {
        return 2;
    }
    if (at(0) == 'S' && at(1) == 'T') {
        // The sixth character decides for ST: '2' gives 1, the rest 0. For SW the fifth character
        // counts, so '1' to '4' become 3 to 6 and a '3' there gives 5. Unknown texts share 0 with
        // the plain ST state.
        return at(5) == '2' ? 1 : 0;
    }
    if (at(0) == 'S' && at(1) == 'W' && at(4) >= '1' && at(4) <= '4') {
        return 3 + (at(4) - '1');
    }
    return 0;
}

int32_t AnimGrp::parse_prop_code(const char* text)
{
    const char c0 = text && text[0] ? text[0] : '\0';
    // The second character is read only when there is a first. It matters for D alone: DR is 6, DE
    // is 0 and other texts in D are 5.
    const char c1 = c0 ? text[1] : '\0';
    switch (c0) {
    case 'F':
        return 1;
    case 'C':
        return 2;
    case 'B':
        return 3;
    case 'L':
        return 4;
    case 'D':
        return c1 == 'R' ? 6 : c1 == 'E' ? 0 : 5;
    case 'S':
        return 7;
    default:
        return 0;
    }
}

int32_t AnimGrp::parse_default_code(const char* text)
{
    return text && text[0] == 'D' ? 0 : -1;
}

int32_t AnimGrp::find_model_type(const char* name)
{
    return table_services().find_unit_animation(name ? name : "");
}

namespace {

int32_t sound_of(const std::string& name)
{
    if (sound_services().sound_is_ts_name(name.c_str())) {
        return AnimGrp::ts_sound;
    }
    // Narrowing to 16 bits keeps the sign, so a result of 65535 becomes -1.
    return static_cast<int16_t>(sound_services().sound_find(name.c_str()));
}

} // namespace

void AnimGrp::read_member(const char* row, AnimMember& m)
{
    using row_text::field;
    // The numbers in each call are a column's offset and width. load() has checked that rows are
    // at least row_width long.
    const int32_t w = row_width;
    m = AnimMember();
    m.state_code = parse_state_code(field(row, w, 32, 8).c_str());
    m.model_type = find_model_type(field(row, w, 40, 32).c_str());
    m.prop_code = parse_prop_code(field(row, w, 72, 8).c_str());
    m.default_code = parse_default_code(field(row, w, 80, 8).c_str());
    m.value1 = row_text::integer(row, w, 88, 4);
    m.value2 = row_text::integer(row, w, 92, 4);
    m.value3 = row_text::integer(row, w, 96, 4);
    const std::string file = field(row, w, 100, 32);
    row_text::copy(m.file, sizeof m.file, file);
    if (!file.empty()) {
        // Looking up before adding lets members that name the same file share one entry. A member
        // without a file keeps the entry of a fresh AnimMember.
        m.entry = anim_res.find("ANIM\\", m.file);
        if (!m.entry) {
            m.entry = anim_res.add();
            anim_res.get_slot(m.entry)->init("ANIM\\", m.file);
        }
    }
    row_text::copy(m.anim, sizeof m.anim, field(row, w, 132, 32));
    m.script = anim_scr.find(field(row, w, 164, 32).c_str());
    const std::string s1 = field(row, w, 196, 8), s2 = field(row, w, 208, 8);
    m.sound1 = sound_of(s1);
    row_text::copy(m.sound1_name, sizeof m.sound1_name, s1);
    m.value4 = row_text::integer(row, w, 204, 4);
    m.sound2 = sound_of(s2);
    row_text::copy(m.sound2_name, sizeof m.sound2_name, s2);
    m.value5 = row_text::integer(row, w, 216, 4);
    const char flag = row[220];
    m.flag = flag == ' ' || flag == '0' || flag == '\0' ? 0 : 1;
}

void AnimGrp::load(const char* member_table)
{
    members.clear();
    Db* db = gameset.get_table(member_table);
    const int32_t n = db ? db->row_count() : 0;
    // A row that is too short would make the fields read beyond it, so the whole table is refused
    // and the group stays empty.
    if (n > 0 && db->row_size() < row_width) {
        error_handler.error_box("Error Loading %s: rows of %d characters, %d needed.",
                                member_table ? member_table : "", db->row_size(), row_width);
        return;
    }
    members.resize(size_t(n));
    // Table rows count from 1, members from 0.
    for (int32_t i = 1; i <= n; ++i) {
        // Look-ups below open no other table, so the row stays valid.
        read_member(db->row(i), members[size_t(i - 1)]);
    }
}

int32_t AnimGrp::acquire()
{
    // Finishes a sliced load already under way. If the wait is given up, cancel() returns the
    // references taken so far.
    if (!res_wait::until_idle([&] { return is_ready(); }, [&] { load_step(); }, name)) {
        cancel();
    }
    // Only the first holder takes the members' resources; later ones just raise the count.
    if (++refs == 1) {
        for (const AnimMember& m : members) {
            if (m.entry) {
                anim_res.acquire(m.entry);
            }
            if (m.script) {
                anim_scr.acquire_model(m.script);
            }
        }
    }
    return refs;
}

int32_t AnimGrp::add_ref()
{
    if (++refs == 1) {
        // Nothing is loaded yet: load_step() does the work from here on.
        state = wanted;
    }
    return refs;
}

void AnimGrp::load_step()
{
    const uint32_t began = clock();
    // Unsigned subtraction stays right when the counter wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ticks.
    auto spent = [&] { return clock() - began > budget_ms; };
    const int32_t count = static_cast<int32_t>(members.size());
    switch (state) {
    case wanted:
        // An empty group passes through the same states, as next = 1 is already beyond a count of
        // 0.
        next = 1;
        state = taking;
        return;
    case taking:
        while (next <= count) {
            const AnimMember& m = members[size_t(next - 1)];
            if (m.entry) {
                anim_res.add_ref(m.entry);
            }
            if (m.script) {
                anim_scr.add_ref_model(m.script);
            }
            ++next;
            // The time is tested after the member, so each call moves on by at least one, and next
            // always names the first member not yet taken.
            if (spent()) {
                break;
            }
        }
        if (next > count) {
            state = loading;
            next = 1;
        }
        return;
    case loading:
        while (next <= count) {
            const AnimMember& m = members[size_t(next - 1)];
            if (m.entry && !anim_res.is_idle(m.entry) && !spent()) {
                anim_res.load_step(m.entry);
            }
            // Readiness is asked again after the step, since that step may have finished the
            // entry.
            bool ready = !m.entry || anim_res.is_idle(m.entry);
            if (m.script && !anim_scr.model_ready(m.script) && !spent()) {
                anim_scr.model_step(m.script);
            }
            ready = ready && (!m.script || anim_scr.model_ready(m.script));
            // next stays on an unfinished member, so the following call resumes with it.
            if (!ready || spent()) {
                break;
            }
            ++next;
        }
        if (next > count) {
            state = idle;
        }
        return;
    default:
        return;
    }
}

void AnimGrp::cancel()
{
    if (state == idle) {
        return;
    }
    // Only references really taken may go back. In taking with next = 4, members 1 to 3 hold
    // theirs; in loading all do; in wanted none does.
    int32_t taken = 0;
    if (state == loading) {
        taken = static_cast<int32_t>(members.size());
    } else if (state == taking) {
        taken = next - 1;
    }
    for (int32_t i = taken; i >= 1; --i) {
        const AnimMember& m = members[size_t(i - 1)];
        if (m.entry) {
            anim_res.release(m.entry);
        }
        if (m.script) {
            anim_scr.release_model(m.script);
        }
    }
    next = 0;
    state = idle;
}

int32_t AnimGrp::release()
{
    if (refs <= 0) {
        return 0;
    }
    if (--refs == 0) {
        // A group still loading may hold only part of its references, so cancel() works out which
        // ones to return.
        if (is_ready()) {
            for (auto m = members.rbegin(); m != members.rend(); ++m) {
                if (m->script) {
                    anim_scr.release_model(m->script);
                }
                if (m->entry) {
                    anim_res.release(m->entry);
                }
            }
        } else {
            cancel();
        }
    }
    return refs;
}
