/*
 * Turns key tracks into one weight per morph target and hands the weights to Morph::set_weights.
 * Tracks are kept by target index, not by name: read looks up each name of the file in the given
 * Morph, while copy_from and apply only count along. An animation therefore fits a morph whose
 * targets stand in the order it was read against.
 */
#include "en/GameSys.h"
#include "en3d/Morph.h"
#include "en3d/PlaneReader.h"
#include "ilib/Filemem.h"

#include <cmath>

namespace {

constexpr int file_name_bytes = 50;

} // namespace

void MorphAnim::release()
{
    tracks.clear();
    duration = 0.0f;
}

bool MorphAnim::read(Filemem& file, const Morph& morph)
{
    // Raised before parsing and left up by release, so a failed read still counts as loaded and
    // copy_from then does nothing.
    loaded = 1;
    release();
    PlaneReader r(file);
    int32_t records = 0;
    float length = 0.0f;
    if (!r.count(records, file_name_bytes + 4) || !r.take(&length, 4)) {
        return false;
    }
    // Filled aside and moved in at the end, so a failure halfway leaves no tracks.
    std::vector<std::vector<MorphWeightKey>> read_tracks(size_t(morph.target_count()));
    for (int32_t i = 0; i < records; ++i) {
        char target[file_name_bytes + 1] = {};
        int32_t keys = 0;
        if (!r.take(target, file_name_bytes) || !r.count(keys, sizeof(MorphWeightKey))) {
            return false;
        }
        const int32_t number = morph.find_target(target);
        if (number == 0) {
            // Keys of a target this morph does not have are passed over.
            r.skip(int64_t(keys) * int64_t(sizeof(MorphWeightKey)));
            continue;
        }
        auto& track = read_tracks[size_t(number - 1)];
        // A target named twice keeps the keys of its later record.
        track.resize(size_t(keys));
        if (!r.take(track.data(), int64_t(keys) * int64_t(sizeof(MorphWeightKey)))) {
            return false;
        }
    }
    tracks = std::move(read_tracks);
    duration = length;
    return true;
}

void MorphAnim::copy_from(const MorphAnim& other, const Morph& morph)
{
    if (loaded) {
        return;
    }
    loaded = 1;
    // Sized by this morph: surplus tracks are dropped, absent ones stay empty and weigh 0.
    tracks.assign(size_t(morph.target_count()), {});
    for (size_t j = 0; j < tracks.size() && j < other.tracks.size(); ++j) {
        tracks[j] = other.tracks[j];
    }
    duration = other.duration;
}

void MorphAnim::apply(Morph& morph, float t, bool loop) const
{
    if (morph.last_update == game_sys.total_game_time) {
        return;
    }
    const size_t n = size_t(morph.target_count());
    float fixed[256];
    std::vector<float> more;
    float* weights = fixed;
    if (n > 256) {
        more.resize(n);
        weights = more.data();
    }
    const auto track_of = [&](size_t j) -> const std::vector<MorphWeightKey>* {
        return j < tracks.size() ? &tracks[j] : nullptr;
    };
    if (loop && t >= duration) {
        // An animation of no length stays at its start.
        t = duration > 0.0f ? std::fmod(t, duration) : 0.0f;
    } else if (!loop && t >= duration) {
        for (size_t j = 0; j < n; ++j) {
            const auto* k = track_of(j);
            weights[j] = k && !k->empty() ? k->back().weight : 0.0f;
        }
        morph.set_weights(weights);
        return;
    }
    for (size_t j = 0; j < n; ++j) {
        const auto* k = track_of(j);
        weights[j] = 0.0f;
        if (!k) {
            continue;
        }
        size_t f = k->size();
        // Needs keys in rising time order. Before the first key f stays at size and the weight at
        // 0.
        for (size_t i = 0; i < k->size() && (*k)[i].time <= t; ++i) {
            f = i;
        }
        if (f == k->size()) {
            continue;
        }
        if (f + 1 == k->size()) {
            weights[j] = (*k)[f].weight;
            continue;
        }
        const MorphWeightKey& a = (*k)[f];
        const MorphWeightKey& b = (*k)[f + 1];
        const float span = b.time - a.time;
        // h is the earlier key's share: weights 0.2 at 0 ms and 1.0 at 100 ms give, at 25 ms, 0.75
        // * 0.2 + 0.25 * 1.0 = 0.4.
        const float h = span > 0.0f ? (b.time - t) / span : 0.0f;
        weights[j] = h * a.weight + (1.0f - h) * b.weight;
    }
    morph.set_weights(weights);
}
