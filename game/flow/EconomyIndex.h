// The economy index: one number that drifts month by month within 3..17
// and stands for the state of the economy; the groups' interest rate reads
// it. Saved games keep it as 4 bytes.
#pragma once

class File;

class EconomyIndex
{
public:
    static constexpr float start_value = 10.0f;
    // The band's half width around the start value.
    static constexpr float spread = 7.0f;
    static constexpr float low = start_value - spread;
    static constexpr float high = start_value + spread;

    float index = start_value;

    void reset() { index = start_value; }
    // The monthly step.
    void step() { random_walk(); }
    // One move of 0.1..1.0 with the shared generator, mostly back towards
    // the middle of the band, then clamped to it.
    void random_walk();

    // 1 on success. A saved value that is not a number of the band is
    // refused and the index stays as it was.
    int save(File& file) const;
    int load(File& file);
};

extern EconomyIndex economy_index;
