// Light flicker objects, their list, and lens-flare tables.
//
// An LFlareObj animates the linear attenuation of a group of scene lights:
// back and forth at a constant speed between two limits, or as a random
// flicker in phases of random length. The list runs them once a frame and
// drops those left without lights. A lens-flare table is a list of sprite
// elements placed along the line from a centre through a light's screen
// position.
#pragma once

#include "en3d/GameObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Light;

// "NONE" 0, "RANDOM_ATTENUATION" 1, "LINEAR_ATTENUATION" 2, any case; else 0.
int32_t parse_attenuation(const char* text);

class LFlareObj : public GameObject
{
public:
    static constexpr int32_t kind_none = 0;
    static constexpr int32_t kind_random = 1;
    static constexpr int32_t kind_linear = 2;

    LFlareObj() = default;
    ~LFlareObj() override;

    void reserved0() override;              // initialise: rising
    void deinit() override;                 // drops every light
    void reserved2(int32_t light) override; // removes light n
    void reserved3(int32_t) override {}     // lights are added by pointer

    void set_mode(int32_t kind) { attenuation_kind = kind; }
    void set_range(float lower, float upper, float speed);
    // Returns the light count.
    int32_t add_light(Light* light);
    void remove_light(Light* light);
    void remove_light_at(int32_t n);
    int32_t light_count() const { return static_cast<int32_t>(lights.size()); }
    // 1-based; none outside 1..count.
    Light* get_light(int32_t n) const;
    void process();

    int32_t attenuation_kind = 0;
    int32_t direction = 0;
    float lower = 0.0f, upper = 0.0f;
    float speed = 0.0f;       // attenuation units a second
    uint32_t phase_start = 0; // 0: no phase yet
    uint32_t phase_length = 0;
    std::vector<Light*> lights; // not owned

private:
    void process_linear();
    void process_random();
    uint32_t new_phase_length() const;
};

class LFlareList
{
public:
    LFlareList() = default;
    virtual ~LFlareList();
    LFlareList(const LFlareList&) = delete;
    LFlareList& operator=(const LFlareList&) = delete;

    // System start: nothing to do.
    virtual void init() {}
    // A new object, initialised; returns its number (the new count).
    virtual int32_t create();
    virtual void process();
    // The other objects keep their numbers; the count drops only by the
    // empty slots at the end.
    void remove(int32_t number);
    // System stop.
    void clear();
    int32_t count() const { return static_cast<int32_t>(objects.size()); }
    // 1-based; none outside the list or for a removed object.
    LFlareObj* get(int32_t number) const;

    std::vector<std::unique_ptr<LFlareObj>> objects;
};

extern LFlareList lflare_list;

class LFlareTable
{
public:
    struct Element
    {
        uint32_t colour; // ARGB
        int16_t size;    // pixels
        float position;  // 1 at the light, 0 at the centre
        std::string sprite;
    };

    LFlareTable() = default;
    ~LFlareTable();
    LFlareTable(const LFlareTable&) = delete;
    LFlareTable& operator=(const LFlareTable&) = delete;

    void init(int16_t fade_distance, float edge_fade, float max_fade, int16_t centre_x,
              int16_t centre_y);
    void add_element(uint32_t colour, int16_t size, float position, const char* sprite_name);
    void free();
    // Returns the element count.
    int32_t draw(int32_t light_x, int32_t light_y, float intensity);
    // The share of the flare that shows for a light at (x, y) on a screen
    // of that size.
    float visible_share(int32_t x, int32_t y, int32_t width, int32_t height) const;

    std::vector<Element> elements;
    int16_t fade_distance = 0;
    float edge_fade = 0.0f;
    float max_fade = 0.0f;
    int16_t centre_x = 0, centre_y = 0;
    uint8_t initialised = 0;
};
