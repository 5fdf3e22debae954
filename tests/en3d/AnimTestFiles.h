// Animation files for the animation tests, written by mkpack from recipes
// (the independent writer the engine's readers are checked against).
#pragma once

#include "en3d/AnimDef.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace anim_test {

// The recipe as <folder>/<name>.anm, turned into <name>.AM2 and <name>.AM3
// (or .MDA and .MA with kind "morph"); the folder with a trailing slash.
inline std::string write_recipe(const TempDir& dir, const std::string& name,
                                const std::string& recipe, const std::string& kind = "anim")
{
    dir.write(name + ".txt", recipe);
    const std::string cmd = std::string(TAVRIN_MKPACK) + " " + kind + " '" + dir / (name + ".txt") +
                            "' '" + dir / name + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return dir.path() + "/";
}

// Two bones, the second under the first: the root turns a quarter about z
// over [0, 1000] and stands at (1, 0, 0); the child sits one unit up the
// root's y axis, so its absolute keys are the root's transform applied to
// that. Animations "Turn" [0, 1000] and "Hold" [1000, 1000].
inline const char* turning_pair = "header 7 9\n"
                                  "bone 0 Root\n"
                                  "bone 1 Child\n"
                                  "child 0 1\n"
                                  "anim 3 0 1000 Turn\n"
                                  "anim 4 1000 1000 Hold\n"
                                  "key 0 0 0 0 1 0 1 0 0\n"
                                  "key 0 1000 0 0 1 90 1 0 0\n"
                                  "key 1 0 0 0 1 0 1 1 0\n"
                                  "key 1 500 0 0 1 45 0.29289322 0.70710678 0\n"
                                  "key 1 1000 0 0 1 90 0 0 0\n"
                                  "colour 1 0 1 0 0\n"
                                  "colour 1 1000 0 0 1\n"
                                  "alpha 1 0 1\n"
                                  "alpha 1 1000 0\n"
                                  "attach -1 Hand\n"
                                  "attach 1 Hat\n";

// The same tracks holding the same keys, bit for bit.
inline void expect_same_keys(const AnimDef& a, const AnimDef& b)
{
    ASSERT_EQ(a.tracks.size(), b.tracks.size());
    for (size_t t = 0; t < a.tracks.size(); ++t) {
        SCOPED_TRACE(t);
        ASSERT_EQ(a.tracks[t].count(), b.tracks[t].count());
        EXPECT_EQ(std::memcmp(a.tracks[t].keys.data(), b.tracks[t].keys.data(),
                              a.tracks[t].keys.size() * sizeof(AnimKey)),
                  0);
    }
}

} // namespace anim_test
