/*
 * Animates the attenuation of groups of lights and draws lens flares. LFlareList::process runs
 * each flicker object, which writes a new attenuation1 into its lights and marks them dirty; an
 * object left without lights is then removed. The lights are borrowed pointers, so a light must be
 * taken out of its object before it is destroyed. LFlareTable works apart from the list: it dims
 * its sprites by how far the light is off the screen, and its initialised instances share one
 * counted texture.
 */
#include "enfx/LFlare.h"

#include "en/GameSys.h"
#include "en/services/Ui2dServices.h"
#include "en3d/Light.h"
#include "en3d/TextureMgr.h"
#include "ilib/Misc.h"

#include <algorithm>
#include <cmath>

LFlareList lflare_list;

namespace {

// The "LFlare" texture, shared by every initialised table.
Texture* flare_texture = nullptr;
// Counts the initialised tables: the first one loads the texture and the last one freed releases
// it.
int32_t flare_tables = 0;

float clampf(float v, float lo, float hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

} // namespace

int32_t parse_attenuation(const char* text)
{
    if (!text)
        return LFlareObj::kind_none;
    if (Misc::compare_nocase(text, "RANDOM_ATTENUATION") == 0)
        return LFlareObj::kind_random;
    if (Misc::compare_nocase(text, "LINEAR_ATTENUATION") == 0)
        return LFlareObj::kind_linear;
    return LFlareObj::kind_none;
}

// ---- LFlareObj

LFlareObj::~LFlareObj()
{
    deinit();
}

void LFlareObj::reserved0()
{
    direction = 1;
}

// Goes from the last light to the first, so no erase has to move the others.
void LFlareObj::deinit()
{
    for (int32_t n = light_count(); n >= 1; --n)
        remove_light_at(n);
    lights.clear();
    lights.shrink_to_fit();
}

void LFlareObj::reserved2(int32_t light)
{
    remove_light_at(light);
}

void LFlareObj::set_range(float lo, float hi, float rate)
{
    lower = lo;
    upper = hi;
    speed = rate;
}

int32_t LFlareObj::add_light(Light* light)
{
    if (lights.capacity() == 0)
        lights.reserve(30);
    lights.push_back(light);
    return light_count();
}

// Removes a single entry, the one added last; a light that was added twice stays in the group
// once.
void LFlareObj::remove_light(Light* light)
{
    for (int32_t n = light_count(); n >= 1; --n) {
        if (lights[static_cast<size_t>(n - 1)] == light) {
            remove_light_at(n);
            return;
        }
    }
}

void LFlareObj::remove_light_at(int32_t n)
{
    if (n < 1 || n > light_count())
        return;
    lights.erase(lights.begin() + (n - 1));
}

Light* LFlareObj::get_light(int32_t n) const
{
    return n >= 1 && n <= light_count() ? lights[static_cast<size_t>(n - 1)] : nullptr;
}

void LFlareObj::process()
{
    if (lights.empty())
        return;
    if (attenuation_kind == kind_linear)
        process_linear();
    else if (attenuation_kind == kind_random)
        process_random();
}

// The first light alone decides the turn. The exact float comparisons work because clampf stores
// the limit itself when a step would pass it.
void LFlareObj::process_linear()
{
    const float first = lights.front()->attenuation1;
    if (first == lower)
        direction = 1;
    if (first == upper)
        direction = -1;
    // Speed is per second and the frame time in milliseconds: speed 0.5 over 20 ms gives a step of
    // 0.01.
    const float step = static_cast<float>(game_sys.frame_game_time) * speed / 1000.0f *
                       static_cast<float>(direction);
    for (auto it = lights.rbegin(); it != lights.rend(); ++it) {
        Light* l = *it;
        l->attenuation1 = clampf(l->attenuation1 + step, lower, upper);
        l->mark_dirty();
    }
}

// The base length is the time in milliseconds to cross the span at this speed, varied from 87.5%
// to 137.5%. A span of 1 at speed 2 gives a base of 500 and phases from 437 to 687.
uint32_t LFlareObj::new_phase_length() const
{
    // No speed, or none a phase can be measured by: the flicker holds still.
    const float span = upper - lower;
    if (!(speed > 0.0f))
        return 0;
    const float base_f = std::trunc(span * 1000.0f / speed);
    // Written so that NaN fails as well. A reversed range or an enormous length also gives 0,
    // which keeps the later cast to uint32_t within range.
    if (!(base_f >= 0.0f) || base_f > 1.0e9f)
        return 0;
    const float base = base_f;
    const float r = misc.random_unit_closed();
    const float len = std::trunc(base + (r - 0.25f) * 0.5f * base);
    return len > 0.0f ? static_cast<uint32_t>(len) : 0;
}

// Runs phases of growing and shrinking flicker, timed by the real clock, whereas process_linear
// follows the game's frame time. Each call computes one value and gives it to every light in the
// group.
void LFlareObj::process_random()
{
    const uint32_t now = game_sys.total_real_time;
    if (!(speed > 0.0f)) {
        for (auto it = lights.rbegin(); it != lights.rend(); ++it) {
            (*it)->attenuation1 = lower;
            (*it)->mark_dirty();
        }
        return;
    }
    const float span = upper - lower;
    float amplitude = 0.0f;
    // Progress p climbs from 0 to 1 in a rising phase and falls from 1 to 0 in the other; reaching
    // the end starts the opposite phase.
    float p = 0.0f;
    bool started = phase_start != 0;
    if (started) {
        // A phase without length counts as finished at once, which avoids dividing by 0 and turns
        // the direction on each call.
        if (phase_length == 0) {
            p = direction > 0 ? 1.0f : 0.0f;
        } else {
            const float len = static_cast<float>(phase_length);
            const float since = static_cast<float>(static_cast<int64_t>(now) - phase_start);
            p = direction > 0 ? since / len : (len - since) / len;
        }
    }
    if (!started || p <= 0.0f) {
        direction = 1;
        phase_start = now;
        phase_length = new_phase_length();
        amplitude = 0.0f;
    } else if (p >= 1.0f) {
        direction = -1;
        phase_start = now;
        phase_length = new_phase_length();
        amplitude = span;
    } else {
        // The fourth power keeps the flicker faint for most of the phase: at p = 0.5 the amplitude
        // is only a sixteenth of the span.
        amplitude = span * p * p * p * p;
    }
    // The offset runs from minus half to plus half the amplitude. Its negative half is clamped to
    // lower, so the lights rest at lower about half the time and flare up between.
    const float v = clampf(lower + (misc.random_unit_closed() - 0.5f) * amplitude, lower, upper);
    for (auto it = lights.rbegin(); it != lights.rend(); ++it) {
        (*it)->attenuation1 = v;
        (*it)->mark_dirty();
    }
}

// ---- LFlareList

LFlareList::~LFlareList()
{
    clear();
}

int32_t LFlareList::create()
{
    auto o = std::make_unique<LFlareObj>();
    o->reserved0();
    if (objects.capacity() == 0)
        objects.reserve(20);
    objects.push_back(std::move(o));
    return count();
}

void LFlareList::remove(int32_t number)
{
    if (number < 1 || number > count())
        return;
    // Owners keep their object's number: the others must not move down.
    objects[static_cast<size_t>(number - 1)].reset();
    // Only empty slots at the end go. Of three objects, removing 2 leaves the count at 3; removing
    // 3 then drops both slots and the count becomes 1, so create hands out 2 and 3 again.
    while (!objects.empty() && !objects.back())
        objects.pop_back();
}

void LFlareList::clear()
{
    while (!objects.empty())
        objects.pop_back();
}

// Runs backwards because remove can shorten the list at its end. A new object must get a light
// before the next call, or it is removed here.
void LFlareList::process()
{
    for (int32_t n = count(); n >= 1; --n) {
        LFlareObj* o = get(n);
        if (!o)
            continue;
        o->process();
        if (o->light_count() == 0)
            remove(n);
    }
}

LFlareObj* LFlareList::get(int32_t number) const
{
    return number >= 1 && number <= count() ? objects[static_cast<size_t>(number - 1)].get()
                                            : nullptr;
}

// ---- LFlareTable

LFlareTable::~LFlareTable()
{
    free();
}

void LFlareTable::init(int16_t distance, float edge, float largest, int16_t cx, int16_t cy)
{
    // A repeated init only changes the settings below; the table is counted once in flare_tables.
    if (!initialised) {
        if (flare_tables++ == 0)
            flare_texture = texture_mgr.load("LFlare", TextureMgr::load_plain, 0, 0);
        initialised = 1;
    }
    fade_distance = distance;
    edge_fade = edge;
    max_fade = largest;
    centre_x = cx;
    centre_y = cy;
}

void LFlareTable::add_element(uint32_t colour, int16_t size, float position,
                              const char* sprite_name)
{
    elements.push_back({colour, size, position, sprite_name ? sprite_name : ""});
}

void LFlareTable::free()
{
    // The flag keeps the count right when free is called twice, as happens when the destructor
    // follows an explicit call.
    if (initialised) {
        initialised = 0;
        if (--flare_tables == 0 && flare_texture) {
            texture_mgr.release(flare_texture);
            flare_texture = nullptr;
        }
    }
    elements.clear();
}

// The fade grows with the pixels the light is outside on its worse axis. On a width of 800 with x
// = 850, fade distance 100, edge_fade 0.2 and max_fade 1, it is 0.2 + 0.8 / 100 * 50 = 0.6, so a
// share of 0.4 shows.
float LFlareTable::visible_share(int32_t x, int32_t y, int32_t width, int32_t height) const
{
    auto outside = [](int32_t v, int32_t limit) {
        return v < 0 ? -v : (v > limit ? v - limit : 0);
    };
    const int32_t d = std::max(outside(x, width), outside(y, height));
    // A fade distance of 0 fades fully at the first pixel off the screen.
    float f = edge_fade;
    if (d > 0)
        f = fade_distance > 0 ? edge_fade + (max_fade - edge_fade) / fade_distance * d : max_fade;
    // Holds the fade at max_fade once the light is further out than the fade distance.
    f = std::min(f, max_fade);
    return 1.0f - f;
}

int32_t LFlareTable::draw(int32_t x, int32_t y, float intensity)
{
    Ui2dServices& ui = ui2d_services();
    const int32_t w = ui.view_width();
    const int32_t h = ui.view_height();
    const float s = visible_share(x, y, w, h);
    for (const Element& e : elements) {
        const float a = static_cast<float>(e.colour >> 24) * s * intensity;
        // Clamped before the cast, as the share can be negative with a max_fade above 1 and the
        // intensity is the caller's.
        const uint32_t alpha = a <= 0.0f ? 0u : (a >= 255.0f ? 255u : static_cast<uint32_t>(a));
        const uint32_t colour = (e.colour & 0x00FFFFFFu) | (alpha << 24);
        // With the centre at 400 and the light at 600, position 0.5 lands at 500 and -0.5 at 300,
        // on the far side of the centre.
        const int32_t cx = static_cast<int32_t>(centre_x + (x - centre_x) * e.position);
        const int32_t cy = static_cast<int32_t>(centre_y + (y - centre_y) * e.position);
        const int32_t left = cx - e.size / 2, top = cy - e.size / 2;
        // The right and bottom edges are inclusive: size 32 from left 100 ends at 131. Sprites
        // wholly off the screen are skipped but still count in the result.
        const int32_t right = left + e.size - 1, bottom = top + e.size - 1;
        if (right < 0 || bottom < 0 || left >= w || top >= h)
            continue;
        ui.draw_sprite(static_cast<int16_t>(left), static_cast<int16_t>(top), 9, e.sprite.c_str(),
                       Ui2dSpriteSet::flares, colour, 0, 0, 0, 0, -1, -1, -1, -1, 0.0f,
                       static_cast<int16_t>(right), static_cast<int16_t>(bottom));
    }
    return static_cast<int32_t>(elements.size());
}
