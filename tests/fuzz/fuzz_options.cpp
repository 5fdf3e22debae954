// The options over settings made from the input: "CONFIG.DAT" and
// "VCONFIG.DAT" as the built readers take them, the options opened in a
// game on their own descriptions, frames of clicks, picks, drags and keys
// on every tab (never Apply or OK, which keep what was chosen), then
// Cancel. Both files written afterwards must be byte for byte what the
// settings read gave, but for the light mode, which the options hold at 1,
// what the engine derives from it (the water's bumps, the shadow mode), and
// the multisample level, which Cancel sets again within what the device
// offers.
#include "FuzzSupport.h"

#include "en/GameSettings.h"
#include "en/GameSys.h"
#include "en/UserFolder.h"
#include "en/services/MenuServices.h"
#include "en2d/DialogResSets.h"
#include "en3d/Sys3D.h"
#include "en3d/VideoConfig.h"
#include "menu/i_menuset.h"
#include "menu/i_menusupplier.h"
#include "screens/i_optionmenu.h"
#include "support/DialogStore.h"
#include "support/FrameDriver.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

class Bytes
{
public:
    explicit Bytes(const std::string& s) : s_(s) {}
    bool more() const { return i_ < s_.size(); }
    uint8_t u8() { return i_ < s_.size() ? uint8_t(s_[i_++]) : 0; }

private:
    const std::string& s_;
    size_t i_ = 0;
};

void require(bool ok)
{
    if (!ok)
        std::abort();
}

std::string user_file(const char* name)
{
    std::ifstream in(fuzz::root_dir() + "/user/My Games/Tavrin/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Both files as the built writers write the live records now.
std::string written()
{
    require(game_settings.save_file("CONFIG.DAT") != 0);
    require(video_config.save_file("VCONFIG.DAT"));
    return user_file("CONFIG.DAT") + user_file("VCONFIG.DAT");
}

bool centre(uint32_t control, int32_t& x, int32_t& y)
{
    const DialogObject* o = Menu::object_of(control);
    if (!o)
        return false;
    x = (o->rect.x1 + o->rect.x2) / 2;
    y = (o->rect.y1 + o->rect.y2) / 2;
    return true;
}

bool inside(uint32_t control, int32_t x, int32_t y)
{
    const DialogObject* o = Menu::object_of(control);
    return o && o->contains_point(x, y);
}

void click(FrameDriver& frames, int32_t x, int32_t y)
{
    frames.move(x, y);
    frames.press();
    frames.release();
    frames.frame();
}

void click(FrameDriver& frames, uint32_t control)
{
    int32_t x = 0, y = 0;
    if (centre(control, x, y))
        click(frames, x, y);
}

// One step of the player's on the open options.
void step(Bytes& b, FrameDriver& frames, OptionMenu& m)
{
    const uint8_t op = b.u8();
    const uint8_t a = b.u8(), c = b.u8();
    switch (op % 7) {
    case 0:
        click(frames, m.tab_buttons[a % 4]);
        break;
    case 1: { // a box's row, as the player picks it
        ComboBox& box = m.combos[a % OptionMenu::box_count];
        click(frames, box.open_button);
        ListRecord* row = nullptr;
        if (box.row_count() > 0 && box.get_row(c % box.row_count(), row))
            click(frames, static_cast<ComboBoxRecord*>(row)->texture_control);
        break;
    }
    case 2: // a slider dragged
        m.sliders[a % OptionMenu::slider_count].set_fraction(float(c) / 255.0f);
        frames.frame();
        break;
    case 3: {
        OnOffButtons& choice = m.choices[a % OptionMenu::choice_count];
        click(frames, c & 1 ? choice.on_button : choice.off_button);
        break;
    }
    case 4: // a surface or a texture row of the gameplay tab
        if (c & 1)
            click(frames, m.surface_buttons[a % 3]);
        else if (!m.textures.empty())
            m.selected_texture = m.textures[a % m.textures.size()];
        frames.frame();
        break;
    case 5: { // anywhere in the menu but on Apply and OK
        const int32_t x = 112 + a * 800 / 256, y = 84 + c * 600 / 256;
        if (!inside(m.apply_button, x, y) && !inside(m.ok_button, x, y))
            click(frames, x, y);
        break;
    }
    default:
        if (a & 1)
            click(frames, m.autodetect_button);
        else
            frames.frame(1 + c % 4);
        break;
    }
}

// The menus on the pack's own descriptions, made once: their making is
// not what is tried here.
struct Menus
{
    Menus()
    {
        install_menu_services(&menu_supplier);
        for (const char* f : {"common.dlg", "main.dlg", "options.dlg"})
            dialog_res_sets.load_desc_file(
                (std::string(TAVRIN_PACK_DIR "/RESOURCE/interface/") + f).c_str());
        menu_manager.init();
    }
    ~Menus()
    {
        menu_manager.release();
        install_menu_services(nullptr);
    }
    DialogStore store{2};
    FrameDriver frames;
};

FrameDriver& menus()
{
    static Menus m; // for the whole run
    return m.frames;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    static const bool made = (make_user_folder(nullptr), true);
    (void)made;
    const std::vector<std::string> parts = fuzz::split(data, size, 3);
    fuzz::put("user/My Games/Tavrin/CONFIG.DAT", parts[0]);
    fuzz::put("user/My Games/Tavrin/VCONFIG.DAT", parts[1]);

    // As the program starts: a missing or refused file leaves the defaults
    // with the preset the adapter suits.
    const bool missing = !game_settings.load_file("CONFIG.DAT");
    if (missing)
        game_settings.reset();
    if (!video_config.load_file("VCONFIG.DAT"))
        video_config.reset();
    game_settings.apply(nullptr);
    if (missing)
        game_settings.read_adapter_info(nullptr);
    game_settings.check_graphics();
    const std::string before = written();
    const GameConfigRecord read = game_settings.cfg;
    const int32_t ms_level = video_config.ms_level;

    FrameDriver& frames = menus();
    game_sys.screen = GameSys::screen_game;
    OptionMenu& m = menu_manager.menu_set->option_menu;
    require(m.dialog != 0);
    fuzz::guarded([&] {
        menu_supplier.open_options();
        frames.frame();
        Bytes b(parts[2]);
        for (int n = 0; n < 48 && b.more() && m.is_visible(); ++n)
            step(b, frames, m);
        if (m.is_visible())
            click(frames, m.cancel_button);
        require(!m.is_visible());
    });
    if (m.is_visible()) // a refused input: the next one opens anew
        m.hide();

    // The light mode is the options' own while they are open, and the
    // water's bumps follow it.
    require(game_settings.cfg.water_quality == 1);
    game_settings.cfg.water_quality = read.water_quality;
    game_settings.cfg.bump_water = read.bump_water;
    // The engine derives the shadow mode from the floor reflection and the
    // light mode, settled through a camera, which this target has not.
    game_settings.cfg.shadow_mode = read.shadow_mode;
    // Cancel sets the multisampling again through what the device offers.
    require(video_config.ms_level >= 0 &&
            video_config.ms_level <= std::max<int32_t>(int32_t(sys3d.ms_levels) - 1, 0));
    video_config.ms_level = ms_level;
    require(written() == before);
    return 0;
}
