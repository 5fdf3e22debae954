// Menu 26, the texture list of build mode: floor, wall and ceiling textures
// and texture sets in four tabs, three to a row. A click dresses the floor
// editor's current floor, selected layout and selected layout area at once.
// The filter keeps to the textures meant for the selection and allowed for
// the firm's type; the texture shortcuts read the same flag.
#pragma once

#include "menu/i_listrecord.h"
#include "menu/i_menu.h"
#include "menu/i_scrolllist.h"

#include <cstdint>
#include <vector>

class TextureListPanel : public Menu
{
public:
    enum Surface : uint8_t
    {
        surface_floor = 0,
        surface_wall = 1,
        surface_ceiling = 2,
        surface_set = 3,
        surface_count = 4,
    };

    ScrollList lists[surface_count];
    std::vector<int32_t> textures;
    std::vector<int32_t> sets;
    uint32_t groups[surface_count] = {};
    uint32_t tabs[surface_count] = {};
    uint32_t filter_on_button = 0, filter_off_button = 0;
    // 1: only the textures whose class and selection codes fit the place;
    // 0: every texture of the surface.
    uint8_t filter = 1;
    uint8_t surface = surface_floor;
    int32_t selection_code = 0;

    TextureListPanel();
    ~TextureListPanel() override;
    bool create(uint32_t parent) override;
    void release() override;
    void process() override;
    void update();

    void fill();
    void fill_sets();
    // Element n (1-based) of the texture or set list; 0 outside it.
    int32_t texture_at(int32_t n) const;
    int32_t set_at(int32_t n) const;
    // The "firmtype" record of the firm behind the floor editor's selection.
    static int32_t firm_type();
    // The texture on the floor, the layout and the layout area the floor
    // editor has, each that exists; surface 0 floor, 1 wall, 2 ceiling.
    static void apply(uint8_t surface, int32_t texture);
};

// The rows: three textures (or sets) side by side.
class TextureListPanelRecord : public ListRecord
{
public:
    TextureListPanel* owner = nullptr;
    uint32_t columns[3] = {};
    uint32_t marks[3] = {};
    int32_t values[3] = {};

    explicit TextureListPanelRecord(uint8_t s) : surface(s) {}
    bool create(uint32_t parent) override;
    void release() override;
    void tick(void* context) override;
    void process() override;

protected:
    uint8_t surface;
};

class TextureListPanelFloorRecord final : public TextureListPanelRecord
{
public:
    TextureListPanelFloorRecord() : TextureListPanelRecord(TextureListPanel::surface_floor) {}
};

class TextureListPanelWallRecord final : public TextureListPanelRecord
{
public:
    TextureListPanelWallRecord() : TextureListPanelRecord(TextureListPanel::surface_wall) {}
};

class TextureListPanelCeilingRecord final : public TextureListPanelRecord
{
public:
    TextureListPanelCeilingRecord() : TextureListPanelRecord(TextureListPanel::surface_ceiling) {}
};

class TextureListPanelSetRecord final : public TextureListPanelRecord
{
public:
    uint32_t pictures[3][3] = {}; // per column: ceiling, wall, floor

    TextureListPanelSetRecord() : TextureListPanelRecord(TextureListPanel::surface_set) {}
    bool create(uint32_t parent) override;
    void release() override;
    void tick(void* context) override;
    void process() override;
};
