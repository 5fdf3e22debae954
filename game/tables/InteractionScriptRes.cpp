/*
 * Turns interaction scripts from text into a tree of stages, states and actions, and answers
 * questions about that tree. ScriptParser builds it bottom up in local buffers and copies each
 * finished level into table memory, while codes that name other records are noted as links. The
 * two link passes then write record numbers through those links, so a link has to follow its field
 * whenever the field is copied. io_row and read_script carry the finished tree to and from the
 * cache. At run time a situation is matched against the states of a stage, and the first match
 * supplies the animation.
 */
#include "tables/InteractionScriptRes.h"

#include "items/ItemTables.h"
#include "items/PickableKind.h"
#include "tables/TextureRes.h"
#include "units/UnitTables.h"

#include "enfx/PEmiRes.h"
#include "ilib/File.h"
#include "ilib/Filetxt.h"
#include "ilib/Misc.h"

#include <cstdlib>
#include <cstring>
#include <string>

InteractionScriptRes interaction_script_res;
// The situation match_state uses when the caller passes none; with every field zero it satisfies
// just those states that set no condition.
const InteractionRef no_interaction_ref = {};

// ---- situations and their matching

int InteractionRef::item_state(int n) const
{
    // States are numbered from 1 and packed two to a byte; a number outside the range reads as 0,
    // the same as a state that is not set.
    if (n < 1 || n > 8)
        return 0;
    // Odd numbers use the low half, even ones the high half: 5 and 6 both give byte 2, 5 its low
    // and 6 its high four bits.
    const uint8_t b = item_states[(n - 1) / 2];
    return (n % 2 ? b : b >> 4) & 0xF;
}

void InteractionRef::set_item_state(int n, int value)
{
    if (n < 1 || n > 8)
        return;
    uint8_t& b = item_states[(n - 1) / 2];
    // The neighbour's half is masked out and kept. Four bits of the value survive, so 17 is stored
    // as 1 and 16 as 0.
    b = n % 2 ? static_cast<uint8_t>((b & 0xF0) | (value & 0xF))
              : static_cast<uint8_t>((b & 0x0F) | ((value & 0xF) << 4));
}

int InteractionRef::unit_state(int n) const
{
    if (n < 1 || n > 4)
        return 0;
    // Same packing as the item states, with four states in two bytes.
    const uint8_t b = unit_states[(n - 1) / 2];
    return (n % 2 ? b : b >> 4) & 0xF;
}

void InteractionRef::set_unit_state(int n, int value)
{
    if (n < 1 || n > 4)
        return;
    uint8_t& b = unit_states[(n - 1) / 2];
    b = n % 2 ? static_cast<uint8_t>((b & 0xF0) | (value & 0xF))
              : static_cast<uint8_t>((b & 0x0F) | ((value & 0xF) << 4));
}

// Compares the situation s with the conditions c, and the order of the arguments matters: a zero
// part of c places no demand, whereas a zero part of s fails any demand made on it.
bool InteractionScript::match(const InteractionRef& s, const InteractionRef& c)
{
    const auto* sb = reinterpret_cast<const uint8_t*>(&s);
    const auto* cb = reinterpret_cast<const uint8_t*>(&c);
    // The first six bytes hold the twelve packed states, eight for items and four for units, and
    // are compared half by half. With condition 0x30 and situation 0x35 the low half is skipped
    // and the high halves agree, so the byte passes.
    for (int i = 0; i < 6; ++i) {
        if ((cb[i] & 0xF) && (cb[i] & 0xF) != (sb[i] & 0xF))
            return false;
        // Above 15 means that the high half is not zero, whatever the low half holds.
        if (cb[i] > 15 && (cb[i] >> 4) != (sb[i] >> 4))
            return false;
    }
    if (c.idle && c.idle != s.idle)
        return false;
    // One shared bit is enough; the masks need not be equal.
    if (c.pickable_mask && !(c.pickable_mask & s.pickable_mask))
        return false;
    // Only the low 16 bits of the carried item's numbers count.
    const uint32_t codes[3][2] = {{c.carried_item, s.carried_item},
                                  {c.carried_class, s.carried_class},
                                  {c.carried_type, s.carried_type}};
    // A condition whose low 16 bits are zero is skipped. The links fill these fields two bytes
    // wide, which is why the rest is masked off.
    for (const auto& p : codes)
        if ((p[0] & 0xFFFF) && (p[0] & 0xFFFF) != (p[1] & 0xFFFF))
            return false;
    return true;
}

// Returns an animation record number, or 0 when no entry's cumulative share lies above the drawn
// number.
uint32_t InteractionScript::pick_weighted(const InteractionAction& a)
{
    // Offset 16 has two meanings: the animation itself in a plain action, the number of entries in
    // a random one. The random flag must therefore be tested before the slot is read.
    if (!a.is_random())
        return a.get<uint32_t>(16);
    const float x = misc.random_unit();
    // The shares rise up to 1, so the first one above x wins. With shares 0.25 and 1, a draw of
    // 0.1 takes the first entry and 0.25 the second, since the comparison is strict.
    for (uint32_t i = 0; i < a.entry_count(); ++i)
        if (a.entries[i].cumulative > x)
            return a.entries[i].animation;
    return 0;
}

// Tells whether pick_weighted could return this record for the action, without drawing a number.
bool InteractionScript::animation_listed(const InteractionAction& a, uint32_t record)
{
    if (!a.is_random())
        return a.get<uint32_t>(16) == record;
    for (uint32_t i = 0; i < a.entry_count(); ++i)
        if (a.entries[i].animation == record)
            return true;
    return false;
}

int32_t InteractionScript::idle_countdown(const InteractionAction& a)
{
    // Value 2 at offset 8 is what the parser stores for "CountDownDisable"; "Enable" and "Disable"
    // have no countdown and give 0.
    if (a.get<uint32_t>(8) != 2)
        return 0;
    // The bounds are milliseconds: "CountDownDisable 1.5 3" was stored as 1500 and 3000.
    return misc.random_range(a.get<int32_t>(12), a.get<int32_t>(16));
}

const InteractionAction* InteractionState::action(int32_t i) const
{
    // Actions are counted from 0, unlike stages and states, which are counted from 1.
    return i >= 0 && i < action_count ? &actions[i] : nullptr;
}

// The first animation action for the target is the sole one in a parsed state, because
// parse_action reports a second for the same target.
const InteractionAction* InteractionState::animation_for(uint32_t target) const
{
    for (uint16_t i = 0; i < action_count; ++i)
        if (actions[i].type == InteractionAction::unit_animation && actions[i].target == target)
            return &actions[i];
    return nullptr;
}

bool InteractionState::has_animation(uint32_t animation) const
{
    const InteractionAction* a = animation_action();
    return a && InteractionScript::animation_listed(*a, animation);
}

bool InteractionState::has_animation2(uint32_t animation) const
{
    const InteractionAction* a = animation_action2();
    return a && InteractionScript::animation_listed(*a, animation);
}

// Draws anew on each call when the action is random, so a caller that needs a stable choice has to
// keep the result. 0 means no animation.
uint32_t InteractionState::pick_animation() const
{
    const InteractionAction* a = animation_action();
    return a ? InteractionScript::pick_weighted(*a) : 0;
}

uint32_t InteractionState::pick_animation2() const
{
    const InteractionAction* a = animation_action2();
    return a ? InteractionScript::pick_weighted(*a) : 0;
}

const InteractionState* InteractionStage::state(int32_t i) const
{
    // Number 1 is the first state. Since 0 yields null, the "no match" result of match_state can
    // be passed straight in.
    return i >= 1 && i <= state_count ? &states[i - 1] : nullptr;
}

// Returns the number of the first state that matches, counted from 1, or 0. Script order is thus
// priority: a default state has no conditions and matches everything, so states behind it are not
// reached.
int32_t InteractionStage::match_state(const InteractionRef* situation) const
{
    const InteractionRef& s = situation ? *situation : no_interaction_ref;
    for (uint16_t i = 0; i < state_count; ++i)
        if (InteractionScript::match(s, states[i].conditions))
            return i + 1;
    return 0;
}

const InteractionState* InteractionStage::matching_state(const InteractionRef* situation) const
{
    return state(match_state(situation));
}

// Looks at the matching state alone; the animation may be listed in another state of the stage and
// the answer is still false.
bool InteractionStage::state_has_animation(uint32_t animation,
                                           const InteractionRef* situation) const
{
    const InteractionState* s = matching_state(situation);
    return s && s->has_animation(animation);
}

uint32_t InteractionStage::pick_animation(const InteractionRef* situation) const
{
    const InteractionState* s = matching_state(situation);
    return s ? s->pick_animation() : 0;
}

const InteractionStage* InteractionScript::stage(int32_t n) const
{
    // Stage numbers start at 1; a number out of range gives null, which the methods below turn
    // into 0, false or null.
    return n >= 1 && n <= count ? &stages[n - 1] : nullptr;
}

int InteractionScript::stage_flag(int32_t n, uint32_t flag) const
{
    const InteractionStage* s = stage(n);
    // A flag argument with several bits counts as set when one of them is.
    return s && (s->flags & flag) ? 1 : 0;
}

// Searches in script order and returns a stage number counted from 1, or 0 when no stage has the
// flag.
int32_t InteractionScript::first_with(uint32_t flag) const
{
    for (int32_t n = 1; n <= count; ++n)
        if (stages[n - 1].flags & flag)
            return n;
    return 0;
}

int32_t InteractionScript::state_count(int32_t n) const
{
    const InteractionStage* s = stage(n);
    return s ? s->state_count : 0;
}

const InteractionState* InteractionScript::stage_state(int32_t n, int32_t i) const
{
    const InteractionStage* s = stage(n);
    return s ? s->state(i) : nullptr;
}

int32_t InteractionScript::stage_state_match(int32_t n, const InteractionRef* situation) const
{
    const InteractionStage* s = stage(n);
    return s ? s->match_state(situation) : 0;
}

const InteractionState* InteractionScript::matching_state(int32_t n,
                                                          const InteractionRef* situation) const
{
    const InteractionStage* s = stage(n);
    return s ? s->matching_state(situation) : nullptr;
}

bool InteractionScript::state_has_animation(int32_t n, uint32_t animation,
                                            const InteractionRef* situation) const
{
    const InteractionStage* s = stage(n);
    return s && s->state_has_animation(animation, situation);
}

uint32_t InteractionScript::pick_animation(int32_t n, const InteractionRef* situation) const
{
    const InteractionStage* s = stage(n);
    return s ? s->pick_animation(situation) : 0;
}

// ---- the source form

namespace {

bool is(const char* token, const char* word)
{
    return Misc::compare_nocase(token, word) == 0;
}

// Seconds of a script as whole milliseconds (times 1000 in single
// precision, truncated); a time below nothing, no number or past the field's
// range is held at its nearest end, since the conversion would be undefined.
uint32_t milliseconds(float seconds)
{
    const float ms = seconds * 1000.0f;
    // Written as a negated comparison so that a NaN, which fails every comparison, ends up here
    // too.
    if (!(ms > 0.0f))
        return 0;
    // This is 2 to the 32nd, the smallest float that no longer fits the field.
    if (ms >= 4294967296.0f)
        return UINT32_MAX;
    return static_cast<uint32_t>(ms);
}

// The keyword, compared without regard to case, followed by exactly `extra`
// more characters.
bool keyword_plus(const char* token, const char* word, size_t extra)
{
    const size_t n = std::strlen(word);
    // The exact length keeps longer keywords apart: "UnitMoveBy" is "UnitMove" plus two
    // characters, so it matches neither with 0 nor with 1 extra.
    return std::strlen(token) == n + extra && Misc::compare_nocase_n(token, word, n) == 0;
}

struct ActionWord
{
    const char* word;
    uint32_t type;
};

// The order is free as long as no word equals another word plus one character, because action_of
// also accepts one trailing character as the target.
const ActionWord action_words[] = {
    {"UnitAnimation", InteractionAction::unit_animation},
    {"UnitAniIdle", InteractionAction::unit_ani_idle},
    {"UnitAttachItem", InteractionAction::unit_attach_item},
    {"UnitDetachItem", InteractionAction::unit_detach_item},
    {"UnitChangeItem", InteractionAction::unit_change_item},
    {"UnitChangeItemML", InteractionAction::unit_change_item_ml},
    {"UnitTakeUpItem", InteractionAction::unit_take_up_item},
    {"UnitPutDownItem", InteractionAction::unit_put_down_item},
    {"ItemReaction", InteractionAction::item_reaction},
    {"UnitControlItem", InteractionAction::unit_control_item},
    {"UnitAction", InteractionAction::unit_action},
    {"UnitClothes", InteractionAction::unit_clothes},
    {"UnitPoolAction", InteractionAction::unit_pool_action},
    {"UnitMove", InteractionAction::unit_move},
    {"UnitMoveBy", InteractionAction::unit_move_by},
    {"UnitGrid", InteractionAction::unit_grid},
    {"UnitRotate", InteractionAction::unit_rotate},
    {"ItemParticle", InteractionAction::item_particle},
};

// The action type of a keyword (0: none) and its target.
uint32_t action_of(const char* token, uint32_t* target)
{
    // "UnitAnimation" and "UnitAnimation1" give target 0, "UnitAnimation2" target 1. A trailing
    // character other than '2' also means target 0.
    for (const ActionWord& w : action_words) {
        if (keyword_plus(token, w.word, 0)) {
            *target = 0;
            return w.type;
        }
        if (keyword_plus(token, w.word, 1)) {
            *target = token[std::strlen(w.word)] == '2' ? 1 : 0;
            return w.type;
        }
    }
    // 0 is how parse_actions learns that the list of actions has ended; the target is left
    // untouched.
    return 0;
}

// The particle script of that name ("X.TXT"): its entry number in the
// particle resource, 0 when it has none.
int32_t find_particle_script(const char* name)
{
    return pemi_res.find(name, true);
}

} // namespace

// Reads one script text into a record; every fault is reported.
class ScriptParser
{
public:
    // Takes a reference to the record's own link list, so the links noted here are still in the
    // table for the link passes after the parser is gone.
    ScriptParser(InteractionScriptRes& table, Filetxt& text, InteractionScriptRec& r)
        : t_(table), text_(text), r_(r), links_(table.links_of(r))
    {}

    void run();

private:
    // One state under construction. Links point into its conditions and actions, so it must stay
    // in place until finish_state has redirected them to the copies.
    struct StateBuild
    {
        InteractionRef conditions{};
        InteractionAction actions[InteractionScriptRes::max_actions]{};
        int count = 0;
        bool has_default = false;
        // Leaves "Default" out of the count, which lets parse_conditions tell a default state from
        // one that has real conditions.
        int conditions_given = 0;
        // Bits 0 to 7 are the item states, 8 to 11 the unit states, and 12 upward the constants in
        // parse_conditions.
        uint32_t seen = 0; // condition bits
    };

    // Reads one token and makes it the current one. The pointer lasts until the next call, so a
    // text needed longer is copied or interned. The parse methods look one token ahead: a list
    // ends at the first token it does not know, and that token stays current for the caller.
    const char* next() { return tok_ = t_.next_token(text_), tok_.c_str(); }
    const char* tok() const { return tok_.c_str(); }
    void parse_flags(uint32_t& flags);
    void parse_conditions(StateBuild& s, bool conditional);
    void parse_actions(StateBuild& s, uint32_t flags);
    void parse_action(InteractionAction& a, StateBuild& s, uint32_t flags, uint32_t used[2]);
    void finish_state(StateBuild& s, uint32_t flags, InteractionState& out);
    void parse_random(InteractionAction& a);
    // A pickable selection: group and item numbers, group and kind, or a
    // bare item number; offsets of the three fields.
    void parse_pickable(InteractionAction& a, int item_at, int group_at, int number_at,
                        int kind_at);
    uint16_t u16_of(const char* token);
    // Notes that the field takes the record number of a code once the tables are linked. Width is
    // the number of bytes to write there, and the text is interned because the token buffer is
    // reused by the next read.
    void code(void* field, int width, InteractionScriptRes::Link::Kind kind, const char* text)
    {
        links_.push_back({field, width, kind, ObjectRes::intern_name(text)});
    }
    // Copies finished items into memory from the table. It is a plain byte copy, so links into the
    // source still point at the source and must be moved by the caller.
    template <class T> T* pooled(const T* items, int n)
    {
        void* where = nullptr;
        auto* out = static_cast<T*>(t_.alloc_block(&where, static_cast<int32_t>(sizeof(T) * n)));
        std::memcpy(static_cast<void*>(out), items, sizeof(T) * static_cast<size_t>(n));
        return out;
    }

    InteractionScriptRes& t_;
    Filetxt& text_;
    InteractionScriptRec& r_;
    std::vector<InteractionScriptRes::Link>& links_;
    std::string tok_;
    // The link fields point into the state being built; they move with it.
    std::vector<size_t> pending_;
};

uint16_t ScriptParser::u16_of(const char* token)
{
    const long v = std::strtol(token, nullptr, 10);
    if (v < 0 || v > 65535)
        t_.report("%d is not in range between 0 and 65535.", static_cast<int>(v));
    return static_cast<uint16_t>(v);
}

// Reads flag words up to the first other token, which stays current. At least one flag is
// required, since the keyword before them announces a list.
void ScriptParser::parse_flags(uint32_t& flags)
{
    struct Flag
    {
        const char* word;
        uint32_t bit;
        const char* twice;
    };
    static const Flag words[] = {
        {"Continuous", InteractionStage::continuous,
         "More than one continuous flag in an interaction stage."},
        {"Durational", InteractionStage::durational,
         "More than one durational flag in an interaction stage."},
        {"ReCheckState", InteractionStage::recheck_state,
         "More than one re-check state flag in an interaction stage."},
        {"Destructor", InteractionStage::destructor,
         "More than one destructor flag in an interaction stage."},
    };
    int given = 0;
    for (;;) {
        next();
        const Flag* f = nullptr;
        for (const Flag& w : words)
            if (is(tok(), w.word))
                f = &w;
        if (!f)
            break;
        if (flags & f->bit)
            t_.report("%s", f->twice);
        flags |= f->bit;
        given++;
    }
    if (!given)
        t_.report("Invalid interaction flag \"%s\" found in interaction stage.", tok());
    // The two looping flags exclude each other, re-checking the state needs one of them, and a
    // destructor stage takes no other flag at all.
    const uint32_t loops = InteractionStage::continuous | InteractionStage::durational;
    if ((flags & loops) == loops)
        t_.report("Cannot enable both continuous flag and durational flag in an interaction "
                  "stage.");
    if ((flags & InteractionStage::recheck_state) && !(flags & loops))
        t_.report("Cannot enable re-check state flag without loop flag in an interaction state");
    if ((flags & InteractionStage::destructor) && (flags & ~InteractionStage::destructor))
        t_.report("Cannot enable destructor flag and other non-destructor flag together");
}

// Reads conditions up to the first token that is none; parse_actions then takes that token as its
// first keyword.
void ScriptParser::parse_conditions(StateBuild& s, bool conditional)
{
    enum : uint32_t
    {
        picking_item = 1u << 12,
        picking_class = 1u << 13,
        picking_type = 1u << 14,
        pickable = 1u << 15,
        idle = 1u << 16,
        default_state = 1u << 17,
    };
    // Common checks for a condition: none may follow "Default", and none may be given twice. It
    // also counts the condition and marks its bit.
    auto once = [&](uint32_t bit, const char* message) {
        if (s.seen & default_state)
            t_.report("Other conditions in a default interaction state.");
        if (s.seen & bit)
            t_.report("%s", message);
        s.seen |= bit;
        s.conditions_given++;
    };
    for (;;) {
        next();
        const bool item = keyword_plus(tok(), "ItemState", 1);
        if (item || keyword_plus(tok(), "UnitState", 1)) {
            // "ItemState" and "UnitState" both have nine letters, so the digit is at index 9 in
            // either case.
            const int n = tok()[9] - '0';
            if (n < 1 || n > (item ? 8 : 4))
                t_.report("Invalid state \"%s\" found in an interaction state.", tok());
            const std::string keyword = tok();
            // ItemState1 is bit 0; UnitState2 is bit 8 + 2 - 1 = 9.
            const uint32_t bit = 1u << ((item ? 0 : 8) + n - 1);
            if (s.seen & bit)
                t_.report("More than one %s condition in an interaction state.", keyword.c_str());
            // A repeat has been reported above with the keyword's name, hence the empty message;
            // the call still checks for "Default" and counts.
            once(bit, "");
            const int32_t v = t_.read_int_plain(text_);
            if (item)
                s.conditions.set_item_state(n, v);
            else
                s.conditions.set_unit_state(n, v);
        } else if (is(tok(), "UnitPickingItem")) {
            once(picking_item, "More than one UnitPickingItem condition in an interaction state.");
            code(&s.conditions.carried_item, 2, InteractionScriptRes::Link::item, next());
            // The field lies in the state being built, so the link is marked for finish_state to
            // move.
            pending_.push_back(links_.size() - 1);
        } else if (is(tok(), "UnitPickingItemClass")) {
            once(picking_class,
                 "More than one UnitPickingItemClass condition in an interaction state.");
            code(&s.conditions.carried_class, 2, InteractionScriptRes::Link::item_class, next());
            pending_.push_back(links_.size() - 1);
        } else if (is(tok(), "UnitPickingItemType")) {
            once(picking_type,
                 "More than one UnitPickingItemType condition in an interaction state.");
            code(&s.conditions.carried_type, 2, InteractionScriptRes::Link::item_type, next());
            pending_.push_back(links_.size() - 1);
        } else if (is(tok(), "ItemPickableItem")) {
            once(pickable, "More than one ItemPickableItem condition in an interaction state.");
            const int32_t n = t_.read_int_plain(text_);
            if (n < 0 || n > 31)
                t_.report("Pickable Item No must be between 0 and 31");
            // Number 1 gives bit 0 and 31 gives bit 30; 0 wraps around to bit 31, so the mask is
            // never zero and match does not take it for an absent condition.
            s.conditions.pickable_mask = 1u << ((n + 31) % 32);
        } else if (is(tok(), "UnitAnimationIdle")) {
            once(idle, "More than one UnitAnimationIdle condition in an interaction state.");
            const int32_t v = t_.read_int_plain(text_);
            if (v < 0 || v > 1)
                t_.report("Unit Animation Idle must be between 0 and 1");
            s.conditions.idle = static_cast<uint32_t>(v);
        } else if (is(tok(), "Default")) {
            if (s.conditions_given)
                t_.report("Other conditions in a default interaction state.");
            // Sets no condition field: a default state is one whose conditions are all zero, which
            // match accepts for any situation.
            s.seen |= default_state;
            s.has_default = true;
        } else {
            break;
        }
    }
    if (conditional && !s.conditions_given && !s.has_default)
        t_.report("No condition in a default interaction state.");
}

// Reads pairs of animation code and weight up to "RandomEnd". The weights are relative and need
// not add up to 1.
void ScriptParser::parse_random(InteractionAction& a)
{
    RandomAnimationEntry entries[InteractionScriptRes::max_random]{};
    std::string codes[InteractionScriptRes::max_random];
    int n = 0;
    float sum = 0;
    for (;;) {
        next();
        if (is(tok(), "RandomEnd"))
            break;
        if (n == InteractionScriptRes::max_random)
            t_.report("Exceed %d random interactions in an unit animation interaction.",
                      InteractionScriptRes::max_random);
        // Copied because the next token replaces the current one, while the code is needed after
        // the loop.
        codes[n] = tok();
        const float p = t_.read_float_plain(text_);
        if (!(p > 0))
            t_.report("Random animation probability is not positive.");
        sum += p;
        entries[n].cumulative = sum;
        n++;
    }
    if (n == 0)
        t_.report("No random interactions in an unit animation interaction.");
    // Dividing the running sums by the total makes them shares: weights 2, 1, 1 give sums 2, 3, 4
    // and then 0.5, 0.75, 1. The last one is the total divided by itself.
    for (int i = 0; i < n; ++i)
        entries[i].cumulative /= sum;
    // The copy is made before the codes are noted, so these links point at their final place and
    // parse_actions does not mark them as pending.
    a.entries = pooled(entries, n);
    // Added with OR, because the same word may already hold the flag of "NoItemAnimation".
    a.set<uint32_t>(8, a.get<uint32_t>(8) | InteractionAction::random_flag);
    a.set<uint32_t>(16, static_cast<uint32_t>(n));
    a.set<uint32_t>(20, static_cast<uint32_t>(n));
    // The entries are pooled already: their links point there.
    for (int i = 0; i < n; ++i)
        code(&a.entries[i].animation, 4, InteractionScriptRes::Link::animation, codes[i].c_str());
}

// Expects the first token of the selection to be current already. The fields of the forms not used
// keep the zero of the cleared action buffer.
void ScriptParser::parse_pickable(InteractionAction& a, int item_at, int group_at, int number_at,
                                  int kind_at)
{
    if (is(tok(), "PickableGroupNoAndItemNo")) {
        a.set<uint16_t>(group_at, u16_of(next()));
        a.set<uint16_t>(number_at, u16_of(next()));
    } else if (is(tok(), "PickableGroupNoAndItemLabel")) {
        a.set<uint16_t>(group_at, u16_of(next()));
        a.set<uint16_t>(kind_at, pickable_kind_code(next()));
    } else {
        // Here the current token is itself the number, so no further one is read.
        a.set<uint16_t>(item_at, u16_of(tok()));
    }
}

// Fills the payload of one action whose type and target are set. Offsets count from the start of
// the action, where type and target take 8 bytes, which explains indexes such as 16 - 8. The case
// ends on the last token it used; parse_actions reads the next.
void ScriptParser::parse_action(InteractionAction& a, StateBuild&, uint32_t flags, uint32_t used[2])
{
    using Link = InteractionScriptRes::Link;
    enum : uint32_t
    {
        used_animation = 1,
        used_move = 2,
        used_grid = 4,
        used_rotate = 8,
    };
    // The limit holds per target, so "UnitAnimation" and "UnitAnimation2" may stand in the same
    // state.
    auto once = [&](uint32_t bit, const char* message) {
        if (used[a.target] & bit)
            t_.report("%s", message);
        used[a.target] |= bit;
    };
    switch (a.type) {
    case InteractionAction::unit_animation:
        once(used_animation, "More than one unit animation in an interaction state.");
        if (flags & InteractionStage::destructor)
            t_.report("Cannot have unit animation in a destructor interaction stage.");
        next();
        if (is(tok(), "NoItemAnimation")) {
            a.set<uint32_t>(8, InteractionAction::no_item_animation);
            next();
        }
        // A plain code fills offset 16, the slot that pick_weighted reads; a random list puts its
        // entry count there instead.
        if (is(tok(), "Random"))
            parse_random(a);
        else
            code(&a.payload[16 - 8], 4, Link::animation, tok());
        return;
    case InteractionAction::unit_ani_idle:
        next();
        if (is(tok(), "Enable")) {
            // These three values are what idle_countdown tells apart.
            a.set<uint32_t>(8, 0);
        } else if (is(tok(), "Disable")) {
            a.set<uint32_t>(8, 1);
        } else if (is(tok(), "CountDownDisable")) {
            a.set<uint32_t>(8, 2);
            a.set<uint32_t>(12, milliseconds(t_.read_float_plain(text_)));
            a.set<uint32_t>(16, milliseconds(t_.read_float_plain(text_)));
        }
        return;
    case InteractionAction::unit_attach_item:
    case InteractionAction::unit_detach_item:
        next();
        // The selection is optional. Without it the current token is already the hand, which is
        // why both branches read one more token.
        if (is(tok(), "PickableItemNo")) {
            a.set<uint16_t>(20, u16_of(next()));
            next();
        } else if (is(tok(), "PickableGroupNoAndItemNo")) {
            a.set<uint16_t>(22, u16_of(next()));
            a.set<uint16_t>(24, u16_of(next()));
            next();
        }
        if (is(tok(), "RightHand") || is(tok(), "RightAndLeftHand")) {
            // Remembered before the next read, which overwrites the token. With both hands the
            // right item's code comes first, at offset 12, and the left one's follows at 18.
            const bool both = is(tok(), "RightAndLeftHand");
            code(&a.payload[12 - 8], 2, Link::item, next());
            if (both)
                code(&a.payload[18 - 8], 2, Link::item, next());
        } else if (is(tok(), "LeftHand")) {
            code(&a.payload[18 - 8], 2, Link::item, next());
        }
        return;
    case InteractionAction::unit_change_item:
        next();
        if (is(tok(), "PickableItemNo")) {
            a.set<uint16_t>(14, u16_of(next()));
        } else if (is(tok(), "PickableGroupNoAndItemNo")) {
            a.set<uint16_t>(16, u16_of(next()));
            a.set<uint16_t>(18, u16_of(next()));
        } else if (is(tok(), "PickableGroupNoAndItemLabel")) {
            a.set<uint16_t>(16, u16_of(next()));
            a.set<uint16_t>(20, pickable_kind_code(next()));
        }
        // This link kind accepts "none", which leaves the item number 0.
        code(&a.payload[12 - 8], 2, Link::item_or_none, next());
        return;
    case InteractionAction::unit_change_item_ml: {
        next();
        parse_pickable(a, 8, 10, 12, 14);
        // The position in this list is the stored value, so "Special2" is stored as 3. Reordering
        // the words would change what cached records mean.
        static const char* const levels[] = {"Default",  "Attach",   "Special1",
                                             "Special2", "Special3", "HighPolygon"};
        next();
        for (uint16_t i = 0; i < 6; ++i) {
            if (is(tok(), levels[i])) {
                a.set<uint16_t>(16, i);
                return;
            }
        }
        t_.report("Cannot find model level code in an control item model level interaction "
                  "data.");
    }
    case InteractionAction::unit_take_up_item:
    case InteractionAction::unit_put_down_item:
        next();
        // "Restore" is optional and sets the byte at offset 9; the hand goes to offset 8, with 1
        // for right and 2 for left.
        if (is(tok(), "Restore")) {
            a.payload[9 - 8] = 1;
            next();
        }
        if (is(tok(), "RightHand"))
            a.payload[0] = 1;
        else if (is(tok(), "LeftHand"))
            a.payload[0] = 2;
        next();
        parse_pickable(a, 10, 12, 14, 16);
        return;
    case InteractionAction::item_reaction: {
        const int32_t n = t_.read_int_plain(text_);
        if (n < 0 || n > 3)
            t_.report("%d is not in range between 0 and 3.", n);
        // The count goes to offset 8 and the values follow from 9 on: "2 5 7" is stored as the
        // bytes 2, 5, 7. The range check keeps the values within three bytes.
        a.payload[0] = static_cast<uint8_t>(n);
        for (int32_t i = 0; i < n; ++i)
            t_.read_u8(text_, &a.payload[1 + i]);
        return;
    }
    case InteractionAction::unit_control_item: {
        // The number says how many words follow, so this list needs no end word.
        const int32_t n = t_.read_int_plain(text_);
        uint16_t f = 0;
        for (int32_t i = 0; i < n; ++i) {
            next();
            if (is(tok(), "Animation")) {
                if (f & 0x1)
                    t_.report("More than one control item animation flag in an control item "
                              "interaction data.");
                f |= 0x1;
            } else if (is(tok(), "Interaction")) {
                if (f & 0x2)
                    t_.report("More than one control item interaction flag in an control item "
                              "interaction data.");
                f |= 0x2;
            }
        }
        a.set<uint16_t>(8, f);
        return;
    }
    case InteractionAction::unit_action: {
        // The index of a word is its bit. Opposites stand side by side so that k ^ 1 finds the
        // rival: "CloseEye" is 1 and its rival 0. "Reached", at 4, has none, and new pairs must
        // begin at an even index.
        static const char* const words[] = {"OpenEye", "CloseEye", "StartSleeping", "StopSleeping",
                                            "Reached"};
        uint32_t f = 0;
        for (;;) {
            next();
            if (is(tok(), "ActionEnd"))
                break;
            int k = -1;
            for (int i = 0; i < 5; ++i)
                if (is(tok(), words[i]))
                    k = i;
            if (k < 0)
                t_.report("Invalid unit action flag in an unit action interaction data.");
            const uint32_t bit = 1u << k;
            if (f & bit)
                t_.report("More than one unit action \"%s\" flag in an unit action interaction "
                          "data.",
                          tok());
            // Opening and closing the eyes, starting and stopping sleep
            // exclude each other.
            const uint32_t rival = k < 4 ? 1u << (k ^ 1) : 0;
            if (f & rival)
                t_.report("Unit action \"%s\" flag conflicts with previous unit action flags in "
                          "an unit action interaction data.",
                          tok());
            f |= bit;
        }
        if (!f)
            t_.report("No unit action flag in an unit action interaction data.");
        a.set<uint32_t>(8, f);
        return;
    }
    case InteractionAction::unit_clothes:
        next();
        // The three words are stored at offset 8. Any other token is taken as a clothes type code
        // for the single byte at offset 9, and offset 8 stays 0.
        if (is(tok(), "Restore"))
            a.payload[0] = 1;
        else if (is(tok(), "Next"))
            a.payload[0] = 2;
        else if (is(tok(), "Default"))
            a.payload[0] = 3;
        else
            code(&a.payload[9 - 8], 1, Link::clothes, tok());
        return;
    case InteractionAction::unit_pool_action:
        next();
        // "GROUND" needs no store, since the cleared payload already holds 0; the droplet flag
        // below works the same way.
        if (is(tok(), "WATER"))
            a.payload[0] = 1;
        else if (!is(tok(), "GROUND"))
            t_.report("Invalid go to flag \"%s\" in an unit pool action interaction.", tok());
        next();
        if (is(tok(), "ADD_DROPLET"))
            a.payload[1] = 1;
        else if (!is(tok(), "NO_DROPLET"))
            t_.report("Invalid droplet flag \"%s\" in an unit pool action interaction.", tok());
        return;
    case InteractionAction::unit_move:
    case InteractionAction::unit_move_by:
        // Moving to and moving by share one bit, so a state can have just one of them for a
        // target.
        once(used_move, "More than one unit move in an interaction state.");
        for (int i = 0; i < 3; ++i)
            a.set<float>(8 + 4 * i, t_.read_float_plain(text_));
        return;
    case InteractionAction::unit_grid:
        once(used_grid, "More than one unit grid in an interaction state.");
        next();
        // Compared with regard to case, unlike the words matched by is().
        if (std::strcmp(tok(), "HIDE") == 0)
            a.set<uint32_t>(8, 1);
        else if (std::strcmp(tok(), "UNHIDE") != 0)
            t_.report("Invalid code \"%s\" in an unit grid interaction.", tok());
        return;
    case InteractionAction::unit_rotate: {
        once(used_rotate, "More than one unit rotate in an interaction state.");
        uint16_t degrees = 0;
        t_.read_u16(text_, &degrees);
        a.set<uint16_t>(8, degrees);
        return;
    }
    case InteractionAction::item_particle: {
        next();
        a.payload[26 - 8] = 1; // the signed byte's default
        // Tested ahead of "STOP" and by prefix, because a digit follows: what remains after the
        // prefix must be exactly "1" or "2".
        const bool stop_extra = Misc::compare_nocase_n(tok(), "STOPEXTRA", 9) == 0;
        if (stop_extra || Misc::compare_nocase_n(tok(), "EXTRA", 5) == 0) {
            const char* n = tok() + (stop_extra ? 9 : 5);
            if (std::strcmp(n, "1") != 0 && std::strcmp(n, "2") != 0)
                t_.report("Invalid Item extra particle.");
            // Extra particles are stored as negative numbers, "EXTRA2" as -2, which keeps them
            // apart from the entry numbers of particle scripts.
            a.set<int32_t>(8, -(n[0] - '0'));
            a.payload[27 - 8] = stop_extra ? 0 : 1;
            return;
        }
        // Leaves the number at offset 8 and the start byte at 27 both 0.
        if (is(tok(), "STOP"))
            return;
        const std::string name = std::string(tok()) + ".TXT";
        // Looked up while parsing and not through a link, so the particle resource must be filled
        // before the scripts are parsed.
        const int32_t script = find_particle_script(name.c_str());
        if (script == 0)
            t_.report("Invalid Item particle name %s.", tok());
        a.set<int32_t>(8, script);
        for (int i = 0; i < 3; ++i)
            a.set<float>(12 + 4 * i, t_.read_float_plain(text_));
        int16_t angle = 0;
        int8_t lock = 0;
        t_.read_s16(text_, &angle);
        t_.read_s8(text_, &lock);
        a.set<int16_t>(24, angle);
        // Replaces the default of 1 that was set at the top of the case.
        a.payload[26 - 8] = static_cast<uint8_t>(lock);
        a.payload[27 - 8] = 1;
        return;
    }
    default:
        return;
    }
}

// Fills the action buffer from consecutive action keywords. The first token that is no action
// keyword ends the list and stays current.
void ScriptParser::parse_actions(StateBuild& s, uint32_t flags)
{
    // One set of bits per target, fresh for each state.
    uint32_t used[2] = {0, 0};
    // The current token is the first candidate.
    for (;;) {
        uint32_t target = 0;
        const uint32_t type = action_of(tok(), &target);
        if (!type)
            break;
        if (s.count == InteractionScriptRes::max_actions)
            t_.report("Exceed %d interactions in an interaction state.",
                      InteractionScriptRes::max_actions);
        InteractionAction& a = s.actions[s.count++];
        a.type = type;
        a.target = target;
        // Links added from here on belong to this action.
        const size_t before = links_.size();
        parse_action(a, s, flags, used);
        // Links into the action buffer are moved to the pooled copy later.
        for (size_t i = before; i < links_.size(); ++i)
            if (static_cast<uint8_t*>(links_[i].field) >=
                    reinterpret_cast<uint8_t*>(&s.actions[0]) &&
                static_cast<uint8_t*>(links_[i].field) <
                    reinterpret_cast<uint8_t*>(&s.actions[InteractionScriptRes::max_actions]))
                pending_.push_back(i);
        next();
    }
}

// Checks the state and copies it out of the build buffers. The actions go to their final place in
// table memory; the conditions go to the caller's array, from where run moves them once more.
void ScriptParser::finish_state(StateBuild& s, uint32_t flags, InteractionState& out)
{
    if (s.count == 0)
        t_.report("No interaction in an interaction stage.");
    bool animated = false;
    // The animation has to be for target 0; one for the second target alone does not satisfy the
    // check.
    for (int i = 0; i < s.count; ++i)
        animated |=
            s.actions[i].type == InteractionAction::unit_animation && s.actions[i].target == 0;
    if (!(flags & InteractionStage::destructor) && !animated)
        t_.report("No unit animation in an interaction stage.");
    out.conditions = s.conditions;
    out.action_count = static_cast<uint16_t>(s.count);
    out.actions = pooled(s.actions, s.count);
    // Move the links from the build buffers to the pooled copies.
    const auto* cond = reinterpret_cast<const uint8_t*>(&s.conditions);
    const auto* acts = reinterpret_cast<const uint8_t*>(&s.actions[0]);
    for (size_t i : pending_) {
        auto* f = static_cast<uint8_t*>(links_[i].field);
        // A pending link points either into the conditions or into the actions. Its byte distance
        // from the start of that buffer is the same in the copy.
        if (f >= cond && f < cond + sizeof s.conditions)
            links_[i].field = reinterpret_cast<uint8_t*>(&out.conditions) + (f - cond);
        else
            links_[i].field = reinterpret_cast<uint8_t*>(out.actions) + (f - acts);
    }
    // The next state has buffers of its own, so indexes left here would be moved again with wrong
    // distances.
    pending_.clear();
}

// Reads the whole script: its code, then stages joined by "NextInteractionStage" up to
// "InteractionStageEnd". A stage has optional flags, then either a chain of conditional states or
// a bare list of actions.
void ScriptParser::run()
{
    t_.expect(text_, "Code");
    t_.read_string(text_, r_.head.name, ObjectRes::name_size);
    t_.expect(text_, "InteractionStageBegin");
    InteractionStage stages[InteractionScriptRes::max_stages]{};
    // States live here until their stage ends; the state links point into
    // the pooled states, which do not move.
    InteractionState states[InteractionScriptRes::max_states]{};
    int stage_count = 0;
    bool after_destructor = false;
    for (;;) {
        // Checked at the top of the loop because it is an error just when another stage follows
        // the destructor stage.
        if (after_destructor)
            t_.report("Destructor interaction stage must be the last stage.");
        if (stage_count == InteractionScriptRes::max_stages)
            t_.report("Exceed %d interaction stages in the whole interaction.",
                      InteractionScriptRes::max_stages);
        uint32_t flags = 0;
        next();
        // Afterwards the current token is the first one behind the flags, as it is when there are
        // none.
        if (is(tok(), "InteractionFlag"))
            parse_flags(flags);
        int state_count = 0;
        if (is(tok(), "IfInteractionState")) {
            for (;;) {
                if (state_count == InteractionScriptRes::max_states)
                    t_.report("Exceed %d interaction states in an interaction stage.",
                              InteractionScriptRes::max_states);
                // Declared inside the loop so that conditions, actions and seen bits start cleared
                // for each state.
                StateBuild s;
                parse_conditions(s, true);
                parse_actions(s, flags);
                finish_state(s, flags, states[state_count++]);
                if (is(tok(), "InteractionStateEnd"))
                    break;
                if (!is(tok(), "ElseIfInteractionState"))
                    t_.report("Invalid script syntax.");
            }
            // Steps past "InteractionStateEnd", so that both branches leave the word that ends the
            // stage as the current token.
            next();
        } else {
            // A stage without conditions becomes one state whose conditions are all zero, so it
            // matches every situation and needs no special case later.
            StateBuild s;
            parse_actions(s, flags);
            finish_state(s, flags, states[state_count++]);
        }
        const bool more = is(tok(), "NextInteractionStage");
        if (!more && !is(tok(), "InteractionStageEnd"))
            t_.report("Invalid script syntax.");
        if (state_count == 0)
            t_.report("No interaction state in an interaction stage.");
        InteractionStage& st = stages[stage_count++];
        st.flags = flags;
        st.state_count = static_cast<uint16_t>(state_count);
        // Copied now because the next stage fills the same array again.
        st.states = pooled(states, state_count);
        // The state conditions' links moved with the states.
        const auto* from = reinterpret_cast<const uint8_t*>(&states[0]);
        const auto* end =
            reinterpret_cast<const uint8_t*>(&states[InteractionScriptRes::max_states]);
        // Goes through the links of the whole record, but only those still inside the local array
        // are moved; condition links of earlier stages already point into table memory.
        for (InteractionScriptRes::Link& l : links_) {
            auto* f = static_cast<uint8_t*>(l.field);
            if (f >= from && f < end)
                l.field = reinterpret_cast<uint8_t*>(st.states) + (f - from);
        }
        after_destructor = (flags & InteractionStage::destructor) != 0;
        if (!more)
            break;
    }
    if (stage_count == 0)
        t_.report("No interaction Stage.");
    // The count is kept twice; read_script uses the second when it loads the record from the
    // cache.
    r_.stage_count = r_.stage_count2 = static_cast<uint16_t>(stage_count);
    InteractionScript& s = t_.script_of(r_);
    s.count = static_cast<uint16_t>(stage_count);
    // No link points into a stage itself, so this last copy needs no links moved.
    s.stages = pooled(stages, stage_count);
}

// ---- the table

bool InteractionScriptRes::cache_usable()
{
    // Cached scripts hold record numbers of animations and items. If either table was rebuilt from
    // its source, its numbers may have shifted, so the scripts are then parsed again even when
    // their own cache is fresh.
    return m_type_res.cache_loaded && item_res.cache_loaded && is_bin_fresh();
}

void InteractionScriptRes::before_load()
{
    // Both lists go by record number, and entries of an earlier load must not be taken for those
    // of the new records.
    scripts_.clear();
    links_.clear();
}

void InteractionScriptRes::unload()
{
    RecordTable::unload();
    scripts_.clear();
    links_.clear();
}

InteractionScript& InteractionScriptRes::script_of(const InteractionScriptRec& r)
{
    return words_of(scripts_, r.head.number);
}

std::vector<InteractionScriptRes::Link>&
InteractionScriptRes::links_of(const InteractionScriptRec& r)
{
    return words_of(links_, r.head.number);
}

// The reading access: unlike script_of it returns null for a number without a script.
const InteractionScript* InteractionScriptRes::script(int32_t n) const
{
    if (n < 1 || n > count || static_cast<size_t>(n) >= scripts_.size())
        return nullptr;
    const InteractionScript& s = scripts_[static_cast<size_t>(n)];
    // An entry without stages is one that was never filled by the parser or by read_script.
    return s.stages ? &s : nullptr;
}

void InteractionScriptRes::parse_row(Filetxt& text, InteractionScriptRec& r)
{
    // Starts the record with an empty list, so that the link passes meet no links other than those
    // of this parse.
    links_of(r).clear();
    ScriptParser(*this, text, r).run();
}

namespace {

int32_t find_in(ObjectRes* table, const char* code)
{
    // The sub-table may be absent; its codes then count as unknown, number 0.
    return table ? table->find(code) : 0;
}

// "none" in any case, alone or with one more character, names no item.
bool is_none(const char* code)
{
    // "NONE" and "none1" pass; "nonesuch" is too long and is looked up as an item.
    return Misc::compare_nocase_n(code, "none", 4) == 0 && std::strlen(code) <= 5;
}

} // namespace

// Writes the record numbers for the noted codes in two passes over the same list: the first
// handles items, classes, types and clothes, the second the animations. Each pass skips the links
// of the other.
void InteractionScriptRes::resolve(bool pass2, const InteractionScriptRec& r)
{
    std::vector<Link>& links = links_of(r);
    for (Link& l : links) {
        int32_t n = 0;
        switch (l.kind) {
        case Link::item:
            if (pass2)
                continue;
            n = item_res.find(l.code);
            break;
        case Link::item_or_none:
            if (pass2)
                continue;
            n = is_none(l.code) ? 0 : item_res.find(l.code);
            break;
        case Link::item_class:
            if (pass2)
                continue;
            n = find_in(item_res.item_class, l.code);
            break;
        case Link::item_type:
            if (pass2)
                continue;
            n = find_in(item_res.item_type, l.code);
            break;
        case Link::clothes:
            if (pass2)
                continue;
            n = find_in(unit_clothes_res.unit_clothes_type, l.code);
            break;
        case Link::animation:
            if (!pass2)
                continue;
            n = m_type_res.find(l.code);
            break;
        }
        // Little-endian: the low bytes of the field take the number.
        std::memcpy(l.field, &n, static_cast<size_t>(l.width));
    }
    // The list must survive the first pass, as the animation links are still open then. After the
    // second every link has been written.
    if (pass2)
        links.clear();
}

void InteractionScriptRes::link_row1(InteractionScriptRec& r)
{
    resolve(false, r);
}

void InteractionScriptRes::link_row2(InteractionScriptRec& r)
{
    resolve(true, r);
}

namespace {

#pragma pack(push, 1)
// The form of a stage in the cache. The 4-byte word named like the pointer is written as 0, and
// the count appears twice, the reader going by the second.
struct StageImage
{
    uint32_t flags;
    uint32_t states;
    uint16_t state_count;
    uint16_t state_count2;
};
struct StateImage
{
    InteractionRef conditions;
    uint32_t actions;
    uint16_t action_count;
    uint16_t action_count2;
};
// Leaves out the pointer to the random entries, which follow the actions in the file as arrays of
// their own.
struct ActionImage
{
    uint32_t type;
    uint32_t target;
    uint8_t payload[20];
};
#pragma pack(pop)
// These sizes are the cache layout; read_script steps through the blocks with them.
static_assert(sizeof(StageImage) == 12 && sizeof(StateImage) == 34 && sizeof(ActionImage) == 28);

// Makes the cache form of an action: a copy of the payload with the unused slots of its type
// cleared.
ActionImage image_of(const InteractionAction& a)
{
    ActionImage m{a.type, a.target, {}};
    std::memcpy(m.payload, a.payload, sizeof m.payload);
    // Code and pointer slots mean nothing in a cache.
    switch (a.type) {
    case InteractionAction::unit_animation:
        // This is offset 12. The flags at 8 and the number or entry count at 16 are kept, since
        // read_script needs them to know whether entries follow.
        std::memset(m.payload + 4, 0, 4);
        break;
    case InteractionAction::unit_attach_item:
    case InteractionAction::unit_detach_item:
        // Offsets 8 to 11 and 14 to 17, the gaps around the right item's number at 12 and the left
        // one's at 18.
        std::memset(m.payload, 0, 4);
        std::memset(m.payload + 6, 0, 4);
        break;
    case InteractionAction::unit_change_item:
        std::memset(m.payload, 0, 4);
        break;
    case InteractionAction::unit_clothes:
        // Offsets 10 to 13, behind the choice at 8 and the clothes type at 9.
        std::memset(m.payload + 2, 0, 4);
        break;
    default:
        break;
    }
    return m;
}

} // namespace

// Writes the record, then the array of all stages, then for each stage its states, and for each
// state its actions followed by the entries of the random ones. read_script reads in the same
// order, so the two must change together.
bool InteractionScriptRes::io_row(File& file, InteractionScriptRec& r, bool writing)
{
    if (!writing)
        return read_script(file, r);
    // Works on a copy, so that clearing the slot leaves the live record as it is.
    InteractionScriptRec image = r;
    image.stages = 0;
    if (!SaveBlock::write(file, &image, sizeof image))
        return false;
    const InteractionScript* s = script(r.head.number);
    const uint16_t n = s ? s->count : 0;
    std::vector<StageImage> stages;
    for (uint16_t i = 0; i < n; ++i)
        stages.push_back(
            {s->stages[i].flags, 0, s->stages[i].state_count, s->stages[i].state_count});
    if (!SaveBlock::write_array(file, stages.data(), n, sizeof(StageImage)))
        return false;
    for (uint16_t i = 0; i < n; ++i) {
        const InteractionStage& st = s->stages[i];
        std::vector<StateImage> states;
        for (uint16_t j = 0; j < st.state_count; ++j)
            states.push_back(
                {st.states[j].conditions, 0, st.states[j].action_count, st.states[j].action_count});
        if (!SaveBlock::write_array(file, states.data(), st.state_count, sizeof(StateImage)))
            return false;
        for (uint16_t j = 0; j < st.state_count; ++j) {
            const InteractionState& state = st.states[j];
            std::vector<ActionImage> actions;
            for (uint16_t k = 0; k < state.action_count; ++k)
                actions.push_back(image_of(state.actions[k]));
            if (!SaveBlock::write_array(file, actions.data(), state.action_count,
                                        sizeof(ActionImage)))
                return false;
            for (uint16_t k = 0; k < state.action_count; ++k) {
                const InteractionAction& a = state.actions[k];
                // Entries are written as they are in memory, with record numbers and shares, and
                // read back without conversion.
                if (a.is_random() &&
                    !SaveBlock::write_array(file, a.entries, static_cast<int32_t>(a.entry_count()),
                                            sizeof(RandomAnimationEntry)))
                    return false;
            }
        }
    }
    return true;
}

// Rebuilds the tree of one record from the cache. It returns false on a short read or on a count
// outside the parser's limits.
bool InteractionScriptRes::read_script(File& file, InteractionScriptRec& r)
{
    if (!SaveBlock::read_exact(file, &r, sizeof r))
        return false;
    r.stages = 0;
    const uint16_t n = r.stage_count2;
    // Checked before the count is used as an array length; the same is done below for states,
    // actions and entries.
    if (n < 1 || n > max_stages)
        return false;
    // Reads one array into memory of the table; a read that succeeds but yields no block counts as
    // a failure too.
    auto array = [&](void** where, int32_t count, int32_t size) {
        return SaveBlock::read_array(*this, file, where, count, size) && *where;
    };
    void* stage_block = nullptr;
    if (!array(&stage_block, n, sizeof(StageImage)))
        return false;
    void* stages_at = nullptr;
    // The images and the structures in memory differ in layout, so each level gets a second block
    // that is filled field by field.
    auto* stages = static_cast<InteractionStage*>(
        alloc_block(&stages_at, static_cast<int32_t>(sizeof(InteractionStage) * n)));
    for (uint16_t i = 0; i < n; ++i) {
        StageImage si;
        // Copied out instead of being read through a cast pointer, since a packed image in the
        // block need not be aligned.
        std::memcpy(&si, static_cast<uint8_t*>(stage_block) + i * sizeof si, sizeof si);
        if (si.state_count2 < 1 || si.state_count2 > max_states)
            return false;
        stages[i] = {si.flags, nullptr, si.state_count2};
        void* state_block = nullptr;
        if (!array(&state_block, si.state_count2, sizeof(StateImage)))
            return false;
        void* states_at = nullptr;
        auto* states = static_cast<InteractionState*>(alloc_block(
            &states_at, static_cast<int32_t>(sizeof(InteractionState) * si.state_count2)));
        stages[i].states = states;
        for (uint16_t j = 0; j < si.state_count2; ++j) {
            StateImage sm;
            std::memcpy(&sm, static_cast<uint8_t*>(state_block) + j * sizeof sm, sizeof sm);
            if (sm.action_count2 < 1 || sm.action_count2 > max_actions)
                return false;
            states[j] = {sm.conditions, nullptr, sm.action_count2};
            void* action_block = nullptr;
            if (!array(&action_block, sm.action_count2, sizeof(ActionImage)))
                return false;
            void* actions_at = nullptr;
            auto* actions = static_cast<InteractionAction*>(alloc_block(
                &actions_at, static_cast<int32_t>(sizeof(InteractionAction) * sm.action_count2)));
            states[j].actions = actions;
            for (uint16_t k = 0; k < sm.action_count2; ++k) {
                ActionImage am;
                std::memcpy(&am, static_cast<uint8_t*>(action_block) + k * sizeof am, sizeof am);
                InteractionAction& a = actions[k];
                a.type = am.type;
                a.target = am.target;
                // Comes before the test below, because the random flag and the entry count are
                // part of the payload.
                std::memcpy(a.payload, am.payload, sizeof a.payload);
                a.entries = nullptr;
                if (!a.is_random())
                    continue;
                const uint32_t e = a.entry_count();
                if (e < 1 || e > max_random)
                    return false;
                void* entries = nullptr;
                if (!array(&entries, static_cast<int32_t>(e), sizeof(RandomAnimationEntry)))
                    return false;
                // No second block here: the file holds the entries just as they are used.
                a.entries = static_cast<RandomAnimationEntry*>(entries);
            }
        }
    }
    // Stored last, after every level has been read, so a read that fails on the way does not hand
    // out a partly filled tree.
    InteractionScript& s = script_of(r);
    s.stages = stages;
    s.count = n;
    return true;
}
