// The goal records' operations: made, generated for a difficulty, scored
// and judged against the player's business. Goal type n takes row n of
// the "EndCon" table for its texts.
#pragma once

#include "flow/FlowTables.h"
#include "flow/Game.h"

#include <cstdint>

class EndCon
{
public:
    static constexpr int32_t type_count = 51;

    static bool valid_type(int32_t type) { return type >= 1 && type <= type_count; }
    // The built-in range of a goal type; 0, 0 outside 1..51.
    static int32_t min_value(int32_t type);
    static int32_t max_value(int32_t type);
    // The typical value of a type for the hotel type choice 1..5.
    static int32_t typical_value(int32_t type, int32_t choice);

    static void set(GameGoal& goal, int32_t type, int32_t optional, int32_t active, int32_t first,
                    int32_t target, int32_t second);
    static void generate(GameGoal& goal, int32_t type, int32_t optional, int32_t difficulty);
    // 3..20; 0 for type 1 and for a type outside 1..51.
    static int32_t points(const GameGoal& goal);
    // The player's value of a goal type (below 0: the goal's own type); 0
    // for a type outside 1..51.
    static int32_t current_value(const GameGoal& goal, int32_t type = -1);
    static bool is_met(const GameGoal& goal);
    // The row's long text with the target at %1s, for types 1..20; empty
    // for the others (at most 128 characters, then a NUL).
    static void describe(const GameGoal& goal, char (&out)[GameGoal::text_size]);
    // The row's short text with the target at %1s (at most 64 characters).
    static void make_title(const GameGoal& goal, char (&out)[GameGoal::title_size]);
    // The value in the row's format; the plain number without a format.
    static const char* format_value(const EndConRow* row, int32_t value);
    // A generated target rounded down to two significant digits (from 100
    // to below 10000000).
    static int32_t round_target(int32_t r);
};

// The hotel type choice of the game, 1..5 (0 none).
extern int32_t duzav_type_choice;
