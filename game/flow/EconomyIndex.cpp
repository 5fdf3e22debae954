/*
 * Moves the economy index by small random steps that lean back towards the middle, and saves and
 * restores it.
 */
#include "flow/EconomyIndex.h"

#include "firms/SavedImage.h"

#include "ilib/File.h"
#include "ilib/Misc.h"

#include <algorithm>
#include <cmath>

EconomyIndex economy_index;

void EconomyIndex::random_walk()
{
    const auto r = static_cast<float>(misc.random(101));
    // r minus the index's place in the band, in percent.
    const float c = r - (index - start_value + spread) * 100.0f / (spread + spread);
    const float s = static_cast<float>(misc.random(10) + 1) / 10.0f;
    // At index 13.5 the place is 75 percent: r of 0..74 lowers the index, 76..100 raises it and 75
    // leaves it.
    if (c > 0.0f)
        index += s;
    else if (c < 0.0f)
        index -= s;
    index = std::clamp(index, low, high);
}

int EconomyIndex::save(File& file) const
{
    return file.write(&index, sizeof index) ? 1 : 0;
}

int EconomyIndex::load(File& file)
{
    float v = 0.0f;
    if (!saved_image::read(file, &v, sizeof v, "economy index"))
        return 0;
    // NaN compares false with both bounds, so it needs the isfinite test.
    if (!std::isfinite(v) || v < low || v > high) {
        saved_image::refuse("economy index", "index");
        return 0;
    }
    index = v;
    return 1;
}
