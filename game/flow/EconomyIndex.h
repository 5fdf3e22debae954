// The economy index: one number that drifts month by month within 3..17
// and stands for the state of the economy; the groups' interest rate reads
// it. The game flow gives it its monthly walk; until then it stays at its
// start value.
#pragma once

class EconomyIndex
{
public:
    static constexpr float start_value = 10.0f;

    float index = start_value;

    void reset() { index = start_value; }
    void step() { random_walk(); }
    void random_walk() {}
};

extern EconomyIndex economy_index;
