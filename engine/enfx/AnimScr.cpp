/*
 * Reads the animation scripts from their archive, sorts them by code and loads the models attached
 * to them on demand. A tokenizer feeds a parser that fills one script; the model and emitters are
 * looked up only after the whole text has been accepted. Sorting has to follow the last addition,
 * because find searches by halves and the model methods take positions in the sorted list. An
 * attached model moves through a small state machine that takes its animation first and the model
 * second, with one count per script covering both.
 */
#include "enfx/AnimScr.h"

#include "enfx/AnimRes.h"
#include "enfx/ModelRes.h"
#include "enfx/PEmiRes.h"
#include "enfx/ResWait.h"
#include "enfx/RowText.h"

#include "ilib/ErrorHandler.h"
#include "ilib/Misc.h"
#include "ilib/Reslx.h"
#include "win32/Dir.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

AnimScr anim_scr;

// The name "fire" becomes "fire_default.TXT" with the suffix flag set and "fire.TXT" without it.
// The index has to be 0 or 1.
std::string AnimScript::emitter_file(int i) const
{
    return std::string(emitters[i].name) + (emitter_suffix ? "_default.TXT" : ".TXT");
}

namespace {

// Blank-separated tokens with the line each starts on.
class Tokens
{
public:
    Tokens(const char* text, size_t length) : p_(text), end_(text + length) {}

    // Blanks are skipped first, so line() afterwards gives the line this token starts on, which is
    // what the error messages report. At the end of the text out keeps its old value.
    bool next(std::string& out)
    {
        skip_blanks();
        if (p_ >= end_) {
            return false;
        }
        const char* b = p_;
        while (p_ < end_ && !blank(*p_)) {
            ++p_;
        }
        out.assign(b, p_);
        return true;
    }
    // What is left of the current line, without its leading and trailing blanks.
    std::string rest_of_line()
    {
        // Only spaces and tabs are skipped, so a line with nothing left yields an empty text and
        // not the next line's first word. The line break stays unread for skip_blanks to count.
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\t')) {
            ++p_;
        }
        const char* b = p_;
        while (p_ < end_ && *p_ != '\n') {
            ++p_;
        }
        std::string s(b, p_);
        while (!s.empty() && blank(s.back())) {
            s.pop_back();
        }
        return s;
    }
    int line() const { return line_; }

private:
    // A zero byte counts as a blank, so zero padding ends a token but never forms one.
    static bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || !c; }
    void skip_blanks()
    {
        while (p_ < end_ && blank(*p_)) {
            if (*p_ == '\n') {
                ++line_;
            }
            ++p_;
        }
    }

    const char* p_;
    const char* end_;
    int line_ = 1;
};

// The whole token has to be a number: "12" gives 12, while "12x" stops at the x and fails. errno
// is cleared first because strtol does not reset it, and an older error would look like an
// overflow. The range check matters where long is wider than 32 bits. On failure out is untouched.
bool to_int(const std::string& s, int32_t& out)
{
    if (s.empty()) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (*end || errno || v < INT32_MIN || v > INT32_MAX) {
        return false;
    }
    out = static_cast<int32_t>(v);
    return true;
}

// Text left over after the number refuses the token here too: "1.5" passes and "1.5m" does not.
bool to_float(const std::string& s, float& out)
{
    if (s.empty()) {
        return false;
    }
    char* end = nullptr;
    const float v = std::strtof(s.c_str(), &end);
    if (*end) {
        return false;
    }
    out = v;
    return true;
}

// The reader of one script; the first fault ends it with its message.
class ScriptParser
{
public:
    ScriptParser(const char* text, size_t length, AnimScript& s) : t_(text, length), s_(s) {}

    const char* error = nullptr;
    int error_line = 0;
    std::string model; // the attached model, registered once the script is good

    // The first two tokens are passed over, and a text with fewer than two is accepted with the
    // script's defaults untouched. After that each token is tried as a key until END or the end of
    // the text; a key reads its own values and so leaves the tokenizer at the next key.
    bool run()
    {
        std::string tok;
        for (int i = 0; i < 2; ++i) {
            if (!t_.next(tok)) {
                return true;
            }
        }
        while (t_.next(tok)) {
            if (is(tok, "END")) {
                return true;
            }
            if (!key(tok)) {
                return false;
            }
        }
        return true;
    }

private:
    static bool is(const std::string& a, const char* b)
    {
        return Misc::compare_nocase(a.c_str(), b) == 0;
    }

    // Returns false so that it can close a chain of ||. Only the pointer is kept, so the message
    // has to outlive the parser; the callers pass literals.
    bool fail(const char* why)
    {
        error = why;
        error_line = t_.line();
        return false;
    }
    bool token(std::string& out) { return t_.next(out) || fail("the script ends inside an entry"); }
    bool integer(int32_t& out)
    {
        std::string v;
        return token(v) && (to_int(v, out) || fail("a whole number was expected"));
    }
    bool name(char* out, size_t size)
    {
        std::string v;
        if (!token(v)) {
            return false;
        }
        row_text::copy(out, size, v);
        return true;
    }
    bool label()
    {
        std::string v;
        return token(v);
    }
    // The label is read and dropped whatever it says, so values are told apart by position, not by
    // name.
    bool labelled_int(int32_t& out) { return label() && integer(out); }

    // The chain reads in file order and stops at the first failure. The third number is present
    // only with a non-zero suffix flag, so emitter_suffix has to be set before this runs.
    bool emitter(AnimScriptEmitter& e)
    {
        int32_t x = 0, y = 0, z = 0, b1 = 0, b2 = 0;
        if (!label() || !name(e.name, sizeof e.name) || !labelled_int(e.first) ||
            !labelled_int(e.second) || (s_.emitter_suffix && !labelled_int(e.third)) ||
            !labelled_int(x) || !labelled_int(y) || !labelled_int(z) || !labelled_int(b1) ||
            !labelled_int(b2)) {
            return false;
        }
        e.position[0] = static_cast<float>(x);
        e.position[1] = static_cast<float>(y);
        e.position[2] = static_cast<float>(z);
        // The last two numbers keep just their low 8 bits: 256 would be stored as 0.
        e.byte1 = static_cast<uint8_t>(b1);
        e.byte2 = static_cast<uint8_t>(b2);
        return true;
    }

    bool key(const std::string& k)
    {
        struct IntKey
        {
            const char* name;
            int32_t AnimScript::*field;
        };
        static const IntKey ints[] = {
            {"StartTime", &AnimScript::start_time},
            {"EndTime", &AnimScript::end_time},
            {"Range", &AnimScript::range},
            {"StartForceTime", &AnimScript::start_force_time},
            {"StartVerticalAngle", &AnimScript::start_vertical_angle},
            {"EndVerticalAngle", &AnimScript::end_vertical_angle},
            {"StartHorizontalAngle", &AnimScript::start_horizontal_angle},
            {"EndHorizontalAngle", &AnimScript::end_horizontal_angle},
            {"AttackForce", &AnimScript::attack_force},
            {"VerticalAttackForce", &AnimScript::vertical_attack_force},
        };
        for (const IntKey& i : ints) {
            if (is(k, i.name)) {
                return integer(s_.*i.field);
            }
        }
        if (is(k, "Code")) {
            return name(s_.code, sizeof s_.code);
        }
        if (is(k, "SoundScriptName")) {
            return name(s_.sound_script, sizeof s_.sound_script);
        }
        if (is(k, "GravityLevel")) {
            std::string v;
            return token(v) && (to_float(v, s_.gravity_level) || fail("a number was expected"));
        }
        if (is(k, "EmitterFlag")) {
            int32_t n = 0;
            if (!integer(n)) {
                return false;
            }
            s_.emitter_flag = static_cast<uint8_t>(n);
            // Only the value 1 is followed by the emitter block, a labelled suffix flag and then
            // two emitters.
            if (n != 1) {
                return true;
            }
            int32_t suffix = 0;
            if (!labelled_int(suffix)) {
                return false;
            }
            s_.emitter_suffix = static_cast<uint8_t>(suffix != 0);
            return emitter(s_.emitters[0]) && emitter(s_.emitters[1]);
        }
        if (is(k, "AttachModel")) {
            std::string letter;
            // The order is model, label, name, label, letter. The name may contain blanks, so it
            // takes what is left of its label's line. A token is never empty, so its first
            // character can be read below.
            if (!token(model) || !label()) {
                return false;
            }
            row_text::copy(s_.attach_name, sizeof s_.attach_name, t_.rest_of_line());
            if (!label() || !token(letter)) {
                return false;
            }
            s_.attach_letter = letter[0];
            return true;
        }
        // Its values are then tried as keys in turn: for "Foo 12" both tokens are passed over.
        return true; // an unknown token stands for itself
    }

    Tokens t_;
    AnimScript& s_;
};

} // namespace

// The script is reset before parsing, so keys left out have their defaults, and again after a
// failure, so no half-read values remain. Only number is carried over.
bool AnimScr::parse_script(const char* text, size_t length, const char* where, AnimScript& script)
{
    const uint16_t number = script.number;
    script = AnimScript();
    script.number = number;
    ScriptParser p(text ? text : "", text ? length : 0, script);
    if (!p.run()) {
        error_handler.error_box("%s line %d: %s.", where ? where : "", p.error_line, p.error);
        script = AnimScript();
        script.number = number;
        return false;
    }
    if (!p.model.empty()) {
        script.model_slot = model_res.register_model("MODEL\\", p.model.c_str(), 0);
    }
    // An emitter named "none" keeps entry 0.
    if (script.emitter_flag != 0)
        for (int i = 0; i < 2; ++i)
            if (!Misc::text_equals_nocase(script.emitters[i].name, "none"))
                script.emitter_entries[i] = pemi_res.find(script.emitter_file(i).c_str(), true);
    return true;
}

void AnimScr::init()
{
    free();
    load();
    loaded_ = 1;
}

void AnimScr::free()
{
    scripts_.clear();
    loaded_ = 0;
}

// The result is the position before sort, which may move the script; its number field keeps the
// order of adding. Scripts are held by value, so adding or sorting spoils pointers obtained from
// get.
int32_t AnimScr::add(const char* text, size_t length, const char* where)
{
    AnimScript s;
    s.number = static_cast<uint16_t>(scripts_.size() + 1);
    if (!parse_script(text, length, where, s)) {
        return 0;
    }
    scripts_.push_back(s);
    return count();
}

// Stable, so scripts of equal code keep their order and find returns the first of them.
void AnimScr::sort()
{
    std::stable_sort(scripts_.begin(), scripts_.end(),
                     [](const AnimScript& a, const AnimScript& b) {
                         return Misc::compare_nocase(a.code, b.code) < 0;
                     });
}

void AnimScr::load()
{
    // A pack without scripts has no archive.
    if (!plat::file_exists(file_name)) {
        return;
    }
    Reslx archive;
    if (!archive.open(file_name, 0, 0)) {
        return;
    }
    uint16_t number = 0;
    // The second bound keeps number within its 16 bits.
    for (int32_t i = 1; i <= archive.count && i <= UINT16_MAX; ++i) {
        const ReslxEntry* e = archive.get_entry(i);
        const uint8_t* data = archive.read_entry(i);
        const int32_t size = archive.size_of(i);
        // One byte longer than the stored name and zeroed, so a name that fills its field still
        // ends in a zero. sizeof does not evaluate e, so a null entry does no harm here.
        char member[sizeof e->name + 1] = {};
        if (e) {
            std::memcpy(member, e->name, sizeof e->name);
        }
        const std::string where = std::string(file_name) + " " + member;
        // A member without data becomes an empty text, which the parser accepts, so a script of
        // defaults with an empty code still joins the list.
        const std::string text =
            data && size > 0 ? std::string(reinterpret_cast<const char*>(data), size_t(size))
                             : std::string();
        AnimScript s;
        // Refused members are counted too, so the number stays the archive position: if member 2
        // fails, member 3 still gets 3.
        s.number = ++number;
        if (parse_script(text.data(), text.size(), where.c_str(), s)) {
            scripts_.push_back(s);
        }
    }
    sort();
}

int32_t AnimScr::find(const char* code) const
{
    const char* c = code ? code : "";
    const auto it = std::lower_bound(
        scripts_.begin(), scripts_.end(), c,
        [](const AnimScript& s, const char* k) { return Misc::compare_nocase(s.code, k) < 0; });
    if (it == scripts_.end() || Misc::compare_nocase(it->code, c) != 0) {
        return 0;
    }
    return static_cast<int32_t>(it - scripts_.begin()) + 1;
}

AnimScript* AnimScr::get(int32_t number)
{
    if (number < 1 || number > count()) {
        return nullptr;
    }
    return &scripts_[size_t(number - 1)];
}

// Only a slot of kind 'A' gets an animation. The first call makes an entry with the model's file
// name in the ANIM folder below the model's; later calls reuse the number kept in the script, so
// repeated loads add no further entries.
int32_t AnimScr::model_anim_entry(AnimScript& s)
{
    const ModelSlot* m = model_res.get(s.model_slot);
    if (!m || m->kind != 'A') {
        s.model_anim = 0;
        return 0;
    }
    if (!s.model_anim) {
        const int32_t n = anim_res.add();
        anim_res.get_slot(n)->init((m->folder + "ANIM\\").c_str(), m->file.c_str());
        s.model_anim = n;
    }
    return s.model_anim;
}

int32_t AnimScr::acquire_model(int32_t number)
{
    AnimScript* s = get(number);
    if (!s) {
        return 0;
    }
    ++s->model_refs;
    const ModelSlot* m = model_res.get(s->model_slot);
    const std::string what = m ? m->name : std::string(s->code);
    if (!res_wait::until_idle([&] { return s->model_state == AnimScript::idle; },
                              [&] { model_step(number); }, what.c_str())) {
        cancel_model(number);
        return s->model_refs;
    }
    // The count already includes this caller, so a model asked for earlier by add_ref_model stands
    // at 2 and was merely stepped to its end above. Only a first holder loads at once.
    if (s->model_refs == 1 && s->model_slot) {
        const int32_t anim = model_anim_entry(*s);
        if (anim) {
            anim_res.acquire(anim);
        }
        // The slot learns its animation before the model is taken. The number travels as int16_t,
        // so it has to stay at or below 32767 to arrive unchanged.
        model_res.set_slot_info(s->model_slot, 0, anim ? 1 : 0, static_cast<int16_t>(anim), 0);
        model_res.acquire(s->model_slot);
    }
    return s->model_refs;
}

int32_t AnimScr::add_ref_model(int32_t number)
{
    AnimScript* s = get(number);
    if (!s) {
        return 0;
    }
    if (++s->model_refs == 1 && s->model_slot) {
        s->model_state = AnimScript::wanted;
    }
    return s->model_refs;
}

// Each call makes at most one transition. With an animation the states run wanted, anim_loading,
// model_wanted, model_loading, idle; without one anim_loading is left out. A loading state may
// last many calls, each passing one step on, and ends when the resource reports idle.
void AnimScr::model_step(int32_t number)
{
    AnimScript* s = get(number);
    if (!s) {
        return;
    }
    switch (s->model_state) {
    case AnimScript::wanted:
        if (model_anim_entry(*s)) {
            anim_res.add_ref(s->model_anim);
            s->model_state = AnimScript::anim_loading;
        } else {
            s->model_state = AnimScript::model_wanted;
        }
        return;
    case AnimScript::anim_loading:
        anim_res.load_step(s->model_anim);
        if (anim_res.is_idle(s->model_anim)) {
            s->model_state = AnimScript::model_wanted;
        }
        return;
    case AnimScript::model_wanted:
        model_res.set_slot_info(s->model_slot, 0, s->model_anim ? 1 : 0,
                                static_cast<int16_t>(s->model_anim), 0);
        model_res.add_ref(s->model_slot);
        s->model_state = AnimScript::model_loading;
        return;
    case AnimScript::model_loading:
        model_res.load_step(s->model_slot);
        if (model_res.is_idle(s->model_slot)) {
            s->model_state = AnimScript::idle;
        }
        return;
    default:
        return;
    }
}

// Ready means that no step is pending, which also holds for an unknown number and for a script
// whose model was never asked for.
bool AnimScr::model_ready(int32_t number)
{
    const AnimScript* s = get(number);
    return !s || s->model_state == AnimScript::idle;
}

// The comparisons rest on the numeric order of the states, which tells what has been taken so far:
// nothing in wanted, the animation in anim_loading and model_wanted, both in model_loading. In
// model_wanted, 3 > 3 fails and 3 > 1 holds, so just the animation is released. model_refs is left
// to the callers.
void AnimScr::cancel_model(int32_t number)
{
    AnimScript* s = get(number);
    if (!s) {
        return;
    }
    if (s->model_state > AnimScript::model_wanted) {
        model_res.release(s->model_slot);
    }
    if (s->model_state > AnimScript::wanted && s->model_anim) {
        anim_res.release(s->model_anim);
    }
    s->model_state = AnimScript::idle;
}

int32_t AnimScr::release_model(int32_t number)
{
    AnimScript* s = get(number);
    if (!s || s->model_refs <= 0) {
        return 0;
    }
    // At zero a finished load is undone in reverse order, model before animation, while a pending
    // one goes to cancel_model, which gives back only what its state shows as taken.
    if (--s->model_refs == 0) {
        if (s->model_state == AnimScript::idle) {
            if (s->model_slot) {
                model_res.release(s->model_slot);
                if (s->model_anim) {
                    anim_res.release(s->model_anim);
                }
            }
        } else {
            cancel_model(number);
        }
    }
    return s->model_refs;
}
