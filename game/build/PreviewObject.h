// Previews for the interface's windows: one thing of the game (a firm's
// building, an item, an item set, a unit) in a scene of its own with one
// sector, one light and its own camera, rendered into a square texture that
// the window draws as a picture. Windows turn and zoom the view through the
// camera state.
#pragma once

#include "en3d/Camera.h"
#include "en3d/Sys3D.h"

#include <cstdint>
#include <vector>

class GameObject;
class IDirect3DSurface9;
class Item;
class Scene;
class SceneSector;
class TextureTarget;
class Unit;

class PreviewObject
{
public:
    int32_t rect[4] = {0, 0, 0, 0}; // the window, x0, y0, x1, y1
    int8_t is_set_up = 0;
    Camera* camera = nullptr;
    Scene* scene = nullptr;
    SceneSector* sector = nullptr;
    GameObject* shown = nullptr; // the main item or unit
    int8_t to_texture = 0;
    TextureTarget* texture = nullptr;
    IDirect3DSurface9* depth = nullptr;
    DeviceRestorer restorer{};

    PreviewObject() = default;
    // The kinds' destructors release their own part first.
    virtual ~PreviewObject();
    PreviewObject(const PreviewObject&) = delete;
    PreviewObject& operator=(const PreviewObject&) = delete;

    // Once only: a second call keeps the first window and scene.
    virtual void setup(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    // Back to the state before set-up.
    virtual void release();
    // Into the texture while rendering to it; nothing while the camera is
    // not ready.
    virtual void draw();

    bool get_camera_state(CameraView& out) const;
    void set_camera_state(const CameraView& v);
    TextureTarget* get_texture() const { return texture; }
    // Clamped to the render target.
    void set_viewport(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    void set_render_to_texture(bool on);

    // The smallest power of two that holds the window's larger side.
    static int32_t texture_side(int32_t w, int32_t h);
    // Whether render targets need a depth surface of their own.
    static bool needs_own_depth();

protected:
    static void on_device(void* user, int phase, int32_t value);
    void take_depth(int32_t side);
    void drop_depth();
    // The actors of the item and of its pickables in the sector, or out of it.
    void add_item_actors(Item& it);
    void remove_item_actors(Item& it);
    // The first n items out of the sector and deleted, their slots cleared.
    void free_items(Item** list, int32_t n);
};

class PreviewObjectFirm : public PreviewObject
{
public:
    static constexpr int32_t max_pieces = 15;

    int32_t firm_type = 0;
    int32_t count = 0;
    Item* pieces[max_pieces] = {};

    ~PreviewObjectFirm() override;
    using PreviewObject::setup;
    // The floors' shells, the ground floor and the roof of the firm row.
    void setup(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t firm_row);
    void release() override;
};

class PreviewObjectItem : public PreviewObject
{
public:
    static constexpr int8_t grow_step = 4;

    int32_t first_type = 0;
    std::vector<int32_t> types; // of the further items
    int8_t count = 0;
    int8_t capacity = 0;
    std::vector<Item*> items; // the further items

    ~PreviewObjectItem() override;
    using PreviewObject::setup;
    void setup(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t def, bool dyed);
    // The first becomes the shown object; the others go into the arrays.
    void add_item(int32_t def, bool dyed);
    void release() override;
};

class PreviewObjectItemSet : public PreviewObject
{
public:
    static constexpr int32_t max_items = 16;

    int32_t item_set = 0;
    int32_t count = 0;
    Item* items[max_items] = {};

    ~PreviewObjectItemSet() override;
    using PreviewObject::setup;
    // The members of the set row laid out around the origin.
    void setup(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t set_row);
    void release() override;
};

class PreviewObjectUnit : public PreviewObject
{
public:
    static constexpr uint32_t pose_hold = 100000;

    int32_t unit_type = 0;

    ~PreviewObjectUnit() override;
    using PreviewObject::setup;
    // A unit of the type, dressed as the source unit when one is given.
    void setup(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t type, const Unit* source);
    void release() override;
    void draw() override;
    bool same_clothes_as(const Unit& u) const;
};
