/*
 * Reads sectioned settings text into a sorted store, looks settings up in it by binary search, and
 * works out the player's score. load passes the archive's members to parse_text, which appends
 * sections and entries and then sorts, since find_section and find_entry rely on that order. The
 * scoring half does not use the store: it reads the game record, the clock and the player's group
 * and firms afresh at the call.
 */
#include "flow/GamePlay.h"

#include "en/GameClock.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/FirmType.h"
#include "firms/Group.h"
#include "flow/Game.h"
#include "ilib/Reslx.h"
#include "ilib/Resx.h"

#include <algorithm>
#include <cmath>
#include <cstring>

GamePlay game_play;

namespace {

bool name_less(const char* a, const char* b)
{
    return std::strcmp(a, b) < 0;
}

// Copies at most size - 1 bytes of [from, to) and terminates.
void copy_field(char* out, int32_t size, const char* from, const char* to)
{
    const int32_t n = std::min<int32_t>(static_cast<int32_t>(to - from), size - 1);
    // Zeroing the whole field first leaves it terminated even when the text is cut or empty.
    std::memset(out, 0, static_cast<size_t>(size));
    if (n > 0)
        std::memcpy(out, from, static_cast<size_t>(n));
}

// Every firm of the player's group.
template <typename F> void for_player_firms(F&& f)
{
    const int32_t player = group_list.player_group_number;
    if (player == 0)
        return;
    // Firm numbers start at 1, and a number without a firm is skipped.
    for (int32_t n = firm_list.count(); n >= 1; --n)
        if (const Firm* firm = firm_list.get(n); firm && firm->group == player)
            f(*firm);
}

constexpr float star_multipliers[9] = {0.3f, 0.45f, 0.6f, 0.8f, 1.0f, 1.2f, 1.4f, 1.7f, 2.0f};

} // namespace

void GamePlay::load(const char* path, bool indexed)
{
    Reslx reslx;
    Resx resx;
    ResArchive& archive = indexed ? static_cast<ResArchive&>(reslx) : resx;
    // An archive that does not open leaves the settings as they were; one that does adds to them,
    // as nothing is cleared here.
    if (!archive.open(path, 0, 0))
        return;
    // The order decides between duplicates: the entry parsed first is the one found later, so the
    // last member wins over earlier ones.
    for (int32_t n = archive.count; n >= 1; --n) {
        const int32_t size = archive.size_of(n);
        const uint8_t* data = archive.read_entry(n);
        if (data && size > 0)
            parse_text(reinterpret_cast<const char*>(data), size);
    }
    archive.close();
}

void GamePlay::parse_text(const char* data, int32_t size)
{
    GamePlaySection* current = nullptr;
    int32_t at = 0;
    while (at < size) {
        // One line: up to a zero, CR or LF, at most max_line characters.
        const char* line = data + at;
        int32_t len = 0;
        while (at + len < size && len < max_line && data[at + len] != 0 && data[at + len] != '\r' &&
               data[at + len] != '\n')
            ++len;
        at += len;
        // A line cut at max_line has no terminator to skip, so its rest is read as the next line.
        // The LF of a CR LF pair comes out as an empty line and is passed over below.
        if (at < size && len < max_line)
            ++at; // each terminator ends one line
        const unsigned char first = len > 0 ? static_cast<unsigned char>(line[0]) : 0;
        if (first == 0 || first == '\t' || first == ' ' || first == '/')
            continue;
        // The byte is taken as unsigned, so 200 counts as above 126 instead of negative.
        if (first > 126)
            break;
        const char* end = line + len;
        // The name runs to the last "}" of the line, or to the line's end without one: "{CAMERA}
        // x" gives "CAMERA". It is cut to 32 characters before the comparison, so long names alike
        // in those share a section.
        if (first == '{') {
            const char* close = end;
            while (close > line + 1 && close[-1] != '}')
                --close;
            const char* name_end = close > line + 1 ? close - 1 : end;
            char name[33];
            copy_field(name, sizeof name, line + 1, name_end);
            current = nullptr;
            // A linear search, because sections appended during this text are not in order until
            // sort runs. A name met again continues its old section.
            for (auto& s : sections_)
                if (std::strcmp(s->name, name) == 0)
                    current = s.get();
            if (!current) {
                sections_.push_back(std::make_unique<GamePlaySection>());
                current = sections_.back().get();
                std::memcpy(current->name, name, sizeof name);
            }
        } else if (first == '[') {
            // Nowhere to go before the first section.
            if (!current)
                continue;
            // The first "]" ends the key, so a value may hold more of them: "[a]b]c" is key "a"
            // with value "b]c". Without any, the rest of the line is the key and the value is
            // empty.
            const char* close =
                static_cast<const char*>(std::memchr(line, ']', static_cast<size_t>(len)));
            if (!close)
                close = end;
            auto e = std::make_unique<GamePlayEntry>();
            copy_field(e->key, GamePlayEntry::key_size, line + 1, close);
            copy_field(e->value, GamePlayEntry::value_size, close < end ? close + 1 : end, end);
            current->entries.push_back(e.get());
            current->owned.push_back(std::move(e));
        } else {
            // "~" and any other character end the text.
            break;
        }
    }
    sort();
}

void GamePlay::sort()
{
    // Stable sorting keeps equal keys in the order they were added, and lower_bound then finds the
    // oldest. The order must be that of name_less, by byte value and case-sensitive, or the
    // lookups miss.
    std::stable_sort(sections_.begin(), sections_.end(),
                     [](const auto& a, const auto& b) { return name_less(a->name, b->name); });
    for (auto& s : sections_)
        std::stable_sort(s->entries.begin(), s->entries.end(),
                         [](const GamePlayEntry* a, const GamePlayEntry* b) {
                             return name_less(a->key, b->key);
                         });
}

const GamePlaySection* GamePlay::find_section(const char* name) const
{
    if (!name)
        return nullptr;
    auto it = std::lower_bound(sections_.begin(), sections_.end(), name,
                               [](const auto& s, const char* n) { return name_less(s->name, n); });
    return it != sections_.end() && std::strcmp((*it)->name, name) == 0 ? it->get() : nullptr;
}

const GamePlayEntry* GamePlay::find_entry(const GamePlaySection* section, const char* key) const
{
    if (!section || !key)
        return nullptr;
    auto it = std::lower_bound(
        section->entries.begin(), section->entries.end(), key,
        [](const GamePlayEntry* e, const char* k) { return name_less(e->key, k); });
    return it != section->entries.end() && std::strcmp((*it)->key, key) == 0 ? *it : nullptr;
}

void GamePlay::free()
{
    // The sections own their entries, so pointers got from find_section and find_entry die here.
    sections_.clear();
}

float GamePlay::rating(int32_t category, int32_t scaled) const
{
    switch (category) {
    case 0: {
        float sum = 0.0f;
        // The categories are summed in scaled form whatever the caller's flag says; the time
        // penalty is the part that lowers the total.
        for (int32_t c = 1; c <= 6; ++c)
            sum += rating(c, 1);
        return sum;
    }
    case 5: {
        float points = 0.0f;
        if (!game.sandbox_row) {
            // The clamp keeps the loop inside the eight goal records whatever the count holds.
            const int32_t n = std::clamp(game.main_goal_count, 0, Game::max_goals);
            for (int32_t i = 0; i < n; ++i) {
                const GameGoal& g = game.main_goals[i];
                if (g.type != 1 && game.goal_met(g))
                    points += static_cast<float>(g.points);
            }
        }
        // Wishes count in a sandbox game too, where goals give nothing. Goals of 5 and 8 points
        // met and 10 wishes granted make 15.
        return points + 0.2f * static_cast<float>(game.wishes_granted);
    }
    case 6: {
        // No deadline, or one not after the start: no penalty rather than a
        // division by nothing.
        const int32_t span = game.deadline - game_clock.first_day + 1;
        if (game.deadline == 0 || span <= 0)
            return 0.0f;
        // Both ends count as days. With first day 100 and deadline 199 the span is 100, so day 149
        // gives -5 and the deadline itself -10; later days go lower still.
        return -10.0f * static_cast<float>(game_clock.day - game_clock.first_day + 1) /
               static_cast<float>(span);
    }
    case 1: {
        // The hotels' overall ratings weighted by how many came to each.
        float weighted = 0.0f, weights = 0.0f;
        for_player_firms([&](const Firm& f) {
            if (!FirmType::is_duzav_kind(f.firm_row))
                return;
            const auto p = static_cast<float>(f.popularity());
            weighted += p * f.overall_rating;
            weights += p;
        });
        // Popularity 30 with rating 80 and popularity 10 with rating 40 give 2800 / 40 = 70,
        // scaled 17.5. No hotels, or none with popularity, give 0 instead of a division by zero.
        const float v = weights > 0.0f ? weighted / weights : 0.0f;
        return scaled ? v / 4.0f : v;
    }
    case 2: {
        // The hotels' grades as a star level in half steps.
        int32_t sum = 0, n = 0;
        for_player_firms([&](const Firm& f) {
            if (!FirmType::is_duzav_type(f.firm_row))
                return;
            sum += f.rating_class();
            ++n;
        });
        // Grades 70 and 80 average 75; 7.5 rounds to 8, which makes 4 stars and 20 scaled.
        const float v =
            n ? std::round(static_cast<float>(sum) / static_cast<float>(n) / 10.0f) / 2.0f : 0.0f;
        return scaled ? v * 20.0f / 4.0f : v;
    }
    case 3: {
        const Group* g = group_list.get(group_list.player_group_number);
        // Without a player group the value is 0. An income of 50000 scales to 2.5.
        const float v = g ? std::round(g->income_30_days()) : 0.0f;
        return scaled ? v / 20000.0f : v;
    }
    case 4: {
        const Group* g = group_list.get(group_list.player_group_number);
        const float v = g ? std::round(g->income_30_days() - g->expense_30_days()) : 0.0f;
        return scaled ? v / 10000.0f : v;
    }
    default:
        return 0.0f;
    }
}

float GamePlay::star_multiplier(int32_t level) const
{
    // A scenario ignores the level, even one outside 1..9.
    if (game.scenario != 0)
        return 1.0f;
    return level >= 1 && level <= 9 ? star_multipliers[level - 1] : 0.0f;
}
