// The device layer on the null device: creation from the display modes,
// "VCONFIG.DAT" and the marker files; presentation; the restore list around
// resets and losses; display-mode changes; the dynamic-buffer ring.
#include "en3d/Sys3D.h"

#include "d3d9/NullDevice.h"
#include "en/DisplayModes.h"
#include "en/GameSys.h"
#include "en/UserFolder.h"
#include "en3d/VideoConfig.h"
#include "ilib/Misc.h"
#include "support/TempDir.h"
#include "win32/MsgBox.h"

#include "window/Window.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// Holds the text of each message box shown since SetUp() cleared it, so a test can check both how
// many appeared and in what order. It sits at namespace scope because the hook is a plain function
// without a user pointer.
std::vector<std::string> boxes;

// Takes the place of the message box: it copies the text, storing a null one as an empty string,
// and returns the default answer for the box's style. The code that asked therefore goes on at
// once, without anyone pressing a button.
int record_box(const char* text, const char*, uint32_t style)
{
    boxes.emplace_back(text ? text : "");
    return plat::default_answer(style);
}

// Gives each test a fresh Sys3D on the null device and swaps the process-wide state for known
// values, which TearDown() puts back. The object is only constructed here; a test calls init()
// itself, so it can first write marker files, change settings or edit the adapter's caps.
class Sys3DTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Chosen before any Direct3D object exists, so that the one Sys3D creates later comes from
        // the null back end.
        d3d9_force_backend(D3D9Backend::null);
        saved_config_ = video_config;
        // With width and height 0 no stored mode can match, so init() ends at its fallback size
        // unless the test fills the record in.
        video_config = VideoConfig{VideoConfig::zero_fill};
        saved_free_running_ = game_sys.free_running;
        // Uncapped is the usual case here and gives the flip chain with two back buffers; a test
        // of the capped case must clear this before init().
        game_sys.free_running = 1;
        boxes.clear();
        plat::set_box_answer_hook(record_box);
        // Marker files are looked up by relative name, so working inside the empty temporary
        // folder means a test sees just the ones it wrote itself.
        cwd_ = std::make_unique<ScopedChdir>(dir.path());
        s = std::make_unique<Sys3D>();
    }
    void TearDown() override
    {
        // The device goes first, while the box hook, the window and the null back end are still in
        // place. The working directory is left next, before the fixture's destructor removes the
        // folder.
        s.reset();
        cwd_.reset();
        plat::set_box_answer_hook(nullptr);
        game_sys.free_running = saved_free_running_;
        // Set to null rather than to a saved value, so that a test which stops at a failed
        // assertion leaves no window handle behind for the next one.
        game_sys.window = nullptr;
        video_config = saved_config_;
        d3d9_force_backend(D3D9Backend::automatic);
    }

    // Direct3D only, so that a test can change what the adapter reports.
    D3DCAPS9& adapter_caps()
    {
        // A later init() goes on with this same Direct3D object, which is why edits made through
        // the returned reference take effect. EXPECT is used because ASSERT needs a function
        // returning void.
        EXPECT_TRUE(s->init_direct3d());
        return *null_d3d9_caps(s->d3d);
    }
    // Dereferences without a check, so it may be called only while a device exists: after a
    // successful init() and before release_device().
    NullDeviceStats& stats() { return *null_device_stats(s->device); }

    // Declared before cwd_, so it is destroyed after it: the working directory is restored before
    // the folder is deleted.
    TempDir dir;
    std::unique_ptr<Sys3D> s;

private:
    std::unique_ptr<ScopedChdir> cwd_;
    VideoConfig saved_config_{VideoConfig::zero_fill};
    uint8_t saved_free_running_ = 0;
};

} // namespace

TEST_F(Sys3DTest, StartsAtTheFallbackSizeBeforeTheSettingsAreRead)
{
    // An adapter without shaders (the null one reports 2.0 by default).
    D3DCAPS9& caps = adapter_caps();
    caps.VertexShaderVersion = 0;
    caps.MaxVertexShaderConst = 0;
    caps.PixelShaderVersion = 0;
    ASSERT_TRUE(s->init());
    // The level tells how far start-up has come: 3 with a running device, 2 when device creation
    // failed, 0 after release_device(). A failed reset leaves it at 3.
    EXPECT_EQ(s->level, 3);
    EXPECT_EQ(s->engine_initialised, 1);
    EXPECT_TRUE(boxes.empty());

    const D3DPRESENT_PARAMETERS& pp = s->present_params;
    EXPECT_EQ(pp.BackBufferWidth, 1280u);
    EXPECT_EQ(pp.BackBufferHeight, 1024u);
    EXPECT_EQ(pp.BackBufferFormat, D3DFMT_A8R8G8B8); // 4-byte desktop: A8R8G8B8 first
    EXPECT_EQ(pp.BackBufferCount, 2u);
    EXPECT_EQ(pp.SwapEffect, D3DSWAPEFFECT_FLIP);
    EXPECT_EQ(pp.PresentationInterval, D3DPRESENT_INTERVAL_IMMEDIATE);
    EXPECT_TRUE(pp.EnableAutoDepthStencil);
    EXPECT_EQ(pp.AutoDepthStencilFormat, D3DFMT_D24S8);
    EXPECT_EQ(pp.FullScreen_RefreshRateInHz, 60u);
    EXPECT_FALSE(pp.Windowed);
    EXPECT_EQ(pp.Flags, 0u);

    // The zero settings record got the mode that was chosen.
    EXPECT_EQ(video_config.width, 1280);
    EXPECT_EQ(video_config.height, 1024);
    EXPECT_EQ(video_config.refresh_rate, 60);
    // Index 4 is the table's entry for 1280 x 1024; 1024 x 768 is index 2.
    EXPECT_EQ(display_modes.current().index, 4);

    EXPECT_EQ(s->depth_format, D3DFMT_D24S8);
    EXPECT_EQ(s->stencil_bits, 8);
    EXPECT_EQ(s->user_clip_planes, 6);
    EXPECT_NE(s->back_buffer, nullptr);
    EXPECT_NE(s->depth_surface, nullptr);
    EXPECT_GT(available_texture_mem, 0u);

    // A fixed-function device: no shader managers, no glow, no hardware skinning.
    EXPECT_EQ(s->vshader, nullptr);
    EXPECT_EQ(s->pshader, nullptr);
    EXPECT_EQ(s->hw_shaders, 0);
    EXPECT_EQ(s->hw_skinning, 0);
    EXPECT_EQ(s->per_pixel_lighting, 0);
    EXPECT_EQ(s->glow_support, 0);
    EXPECT_EQ(s->cube_maps, 1);
    EXPECT_EQ(s->signed_add_2, 1);
    EXPECT_EQ(s->signed_add_4, 1);
    EXPECT_EQ(s->bump_env_map, 0);

    // The chain was blanked once per buffer: flip with two back buffers.
    EXPECT_EQ(s->swap_chain_length(), 3u);
    EXPECT_EQ(stats().presents, 3u);
    EXPECT_EQ(stats().last_clear.color, 0xFF000000u);
    // Only the colour target is cleared, to opaque black; the depth buffer takes no part in the
    // blanking.
    EXPECT_EQ(stats().last_clear.flags, D3DCLEAR_TARGET);
    // Three presents are one full turn of the chain, so the position still reads 0 after blanking.
    EXPECT_EQ(s->frame_count, 0u);

    s->release_device();
    EXPECT_EQ(s->level, 0);
    EXPECT_EQ(s->device, nullptr);
    EXPECT_EQ(s->d3d, nullptr);
    EXPECT_EQ(s->engine_initialised, 0);
}

TEST_F(Sys3DTest, CappedFrameRatePresentsEachVerticalBlank)
{
    // Must be cleared before init(), which fills in the swap effect and the interval.
    game_sys.free_running = 0;
    ASSERT_TRUE(s->init());
    EXPECT_EQ(s->present_params.SwapEffect, D3DSWAPEFFECT_DISCARD);
    EXPECT_EQ(s->present_params.PresentationInterval, D3DPRESENT_INTERVAL_ONE);
}

TEST_F(Sys3DTest, AdapterModeFromTheSettings)
{
    struct Case
    {
        int32_t width, height, rate, adapter;
        uint32_t want_w, want_h;
        // A rate of 0 matches any rate and stays 0 in the settings, while the fallback writes its
        // own 60. So a stored 1024 x 768 at 85 comes back as 1280 at 60.
        int32_t config_rate; // what the settings hold afterwards
    } cases[] = {
        {1024, 768, 60, 0, 1024, 768, 60},   // exact
        {1024, 768, 0, 0, 1024, 768, 0},     // any rate
        {1024, 768, 85, 0, 1280, 1024, 60},  // no 85 Hz: the fallback size
        {1600, 1200, 60, 0, 1280, 1024, 60}, // mode 5 is not offered
        {640, 480, 60, 0, 1280, 1024, 60},
        {1024, 768, 60, 16, 1024, 768, 60}, // no such adapter: the first
        {1024, 768, 60, -3, 1024, 768, 60},
        {-1, 99999, 60, 0, 1280, 1024, 60}, // nonsense from the file: the fallback
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "@" << c.rate);
        // A new object for each case, so that no case starts with a device already created. The
        // settings are written after this line, once the old object is gone.
        s = std::make_unique<Sys3D>();
        // The previous init() wrote its chosen mode into the record, so each case starts again
        // from the defaults.
        video_config.reset();
        video_config.width = c.width;
        video_config.height = c.height;
        video_config.refresh_rate = c.rate;
        video_config.adapter = c.adapter;
        ASSERT_TRUE(s->init());
        EXPECT_EQ(s->present_params.BackBufferWidth, c.want_w);
        EXPECT_EQ(s->present_params.BackBufferHeight, c.want_h);
        EXPECT_EQ(video_config.width, static_cast<int32_t>(c.want_w));
        EXPECT_EQ(video_config.refresh_rate, c.config_rate);
        // An adapter number out of range, such as 16 or -3, is corrected in the settings too, not
        // just ignored for this run.
        EXPECT_EQ(video_config.adapter, 0);
    }
}

TEST_F(Sys3DTest, SettingsFileChoosesTheMode)
{
    char saved_folder[sizeof user_folder];
    // save() and load_file() find the file through this global array, which the fixture does not
    // restore. The whole array is copied, and put back as soon as the file has been read.
    std::memcpy(saved_folder, user_folder, sizeof saved_folder);
    std::snprintf(user_folder, sizeof user_folder, "%s/", dir.path().c_str());
    VideoConfig stored;
    stored.width = 1024;
    stored.height = 768;
    stored.ms_level = -2; // a negative quality counts as 0
    ASSERT_TRUE(stored.save());

    // The global record is zeroed so that 1024 x 768 can reach init() only through the file.
    video_config = VideoConfig{VideoConfig::zero_fill};
    ASSERT_TRUE(video_config.load_file("VCONFIG.DAT"));
    std::memcpy(user_folder, saved_folder, sizeof saved_folder);
    ASSERT_TRUE(s->init());
    EXPECT_EQ(s->present_params.BackBufferWidth, 1024u);
    EXPECT_EQ(s->present_params.BackBufferHeight, 768u);
    EXPECT_EQ(s->ms_quality_requested, 0u);
    EXPECT_EQ(s->ms_type_applied, 0u);
    EXPECT_EQ(display_modes.current().index, 2);
}

TEST_F(Sys3DTest, VertexProcessingFromMarkerFilesAndCaps)
{
    struct Case
    {
        // Software beats mixed when both files exist, and an adapter without hardware transform
        // and lighting gets software processing even when mixed is asked for.
        bool mixed, soft, no_hwtl;
        int32_t mode;
        // The usage 0x208 is D3DUSAGE_DYNAMIC (0x200) with D3DUSAGE_WRITEONLY (0x8). Software
        // processing adds D3DUSAGE_SOFTWAREPROCESSING (0x10), which gives 0x218.
        uint32_t flags, usage;
    } cases[] = {
        {false, false, false, 2, D3DCREATE_HARDWARE_VERTEXPROCESSING, 0x208},
        {true, false, false, 1, D3DCREATE_MIXED_VERTEXPROCESSING, 0x208},
        {false, true, false, 0, D3DCREATE_SOFTWARE_VERTEXPROCESSING, 0x218},
        {true, true, false, 0, D3DCREATE_SOFTWARE_VERTEXPROCESSING, 0x218},
        {true, false, true, 0, D3DCREATE_SOFTWARE_VERTEXPROCESSING, 0x218},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mixed << c.soft << c.no_hwtl);
        // The cases share one folder, so the files of the case before must go. Removing a file
        // that does not exist just returns false.
        std::filesystem::remove(dir / "MIXEDVP.SYS");
        std::filesystem::remove(dir / "SOFTVP.SYS");
        if (c.mixed)
            dir.write("MIXEDVP.SYS");
        if (c.soft)
            dir.write("SOFTVP.SYS");
        s = std::make_unique<Sys3D>();
        if (c.no_hwtl)
            adapter_caps().DevCaps &= ~D3DDEVCAPS_HWTRANSFORMANDLIGHT;
        ASSERT_TRUE(s->init());
        EXPECT_EQ(s->vertex_processing, c.mode);
        D3DDEVICE_CREATION_PARAMETERS cp{};
        ASSERT_EQ(s->device->GetCreationParameters(&cp), D3D_OK);
        EXPECT_EQ(cp.BehaviorFlags, c.flags);
        EXPECT_EQ(s->vertex_buffer_usage, c.usage);
        EXPECT_EQ(s->index_buffer_usage, c.usage);
        D3DVERTEXBUFFER_DESC vd{};
        // Asks a buffer for its own description, which shows that the usage in the member was
        // really the one passed at creation.
        ASSERT_EQ(s->vertex_buffers[1]->GetDesc(&vd), D3D_OK);
        EXPECT_EQ(vd.Usage, c.usage);
    }
}

TEST_F(Sys3DTest, ShaderVersionsMakeManagersAndFlags)
{
    D3DCAPS9& caps = adapter_caps();
    caps.VertexShaderVersion = D3DVS_VERSION(1, 1);
    caps.PixelShaderVersion = D3DPS_VERSION(2, 0);
    ASSERT_TRUE(s->init());
    EXPECT_NE(s->vshader, nullptr);
    EXPECT_NE(s->pshader, nullptr);
    EXPECT_EQ(s->vs_major, 1);
    EXPECT_EQ(s->vs_minor, 1);
    EXPECT_EQ(s->ps_major, 2);
    EXPECT_EQ(s->hw_shaders, 1);
    EXPECT_EQ(s->hw_skinning, 1);
    EXPECT_EQ(s->per_pixel_lighting, 1);
    EXPECT_EQ(s->sm14_pair, 1);
    EXPECT_EQ(s->ps20, 1);
    EXPECT_EQ(s->glow_support, 1);
    s->release_device();
    EXPECT_EQ(s->vshader, nullptr);
    EXPECT_EQ(s->pshader, nullptr);

    // "SOFTBONE.SYS" keeps skinning in software; software processing no vertex shaders.
    dir.write("SOFTBONE.SYS");
    dir.write("SOFTVP.SYS");
    s = std::make_unique<Sys3D>();
    // The new Sys3D has its own Direct3D object with default caps; the earlier reference belonged
    // to the one that release_device() gave up.
    D3DCAPS9& caps2 = adapter_caps();
    caps2.VertexShaderVersion = D3DVS_VERSION(1, 1);
    caps2.MaxSimultaneousTextures = 2;
    ASSERT_TRUE(s->init());
    EXPECT_EQ(s->hw_skinning, 0);
    // Stays 0 although the adapter reports vertex shaders 1.1: the processing mode counts as well
    // as the version.
    EXPECT_EQ(s->hw_shaders, 0);
    EXPECT_EQ(s->glow_support, 0);
}

TEST_F(Sys3DTest, LoweredBackBufferCountIsTriedOnce)
{
    // Quality 4 asks for four back buffers; the device lowers the count to
    // three and fails, the second call fails on the multisampling.
    video_config.reset();
    // The level alone would not do: a multisample type other than none is what makes the second
    // creation call fail as well.
    video_config.ms_type = 1;
    video_config.ms_level = 4;
    EXPECT_FALSE(s->init());
    EXPECT_EQ(s->requested_back_buffer_count, 4u);
    EXPECT_EQ(s->present_params.BackBufferCount, 3u);
    // The first failure shows no box of its own. One box reports the failed retry, and the other
    // is the closing message of init().
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], "Create Device fails (D3DERR_INVALIDCALL)");
    EXPECT_EQ(boxes[1], "sys3de init driver error");
    EXPECT_EQ(s->device, nullptr);
    // Direct3D itself is up, only the device is missing, so start-up stops one level short of 3.
    EXPECT_EQ(s->level, 2);
}

TEST_F(Sys3DTest, WindowedLargerThanTheDesktopIsScaledToFit)
{
    plat::WindowHandle window = plat::create_window("placement", 1280, 1024, nullptr);
    ASSERT_NE(window, nullptr) << "the off-screen video back end serves without a display";
    // Set before init(), which styles and places this window as part of creating the device.
    game_sys.window = window;
    // The frame the window manager adds (none off screen) is outside the client area.
    const plat::Rect frame = plat::window_frame(window, 0x92CA0000u, 0x00040000u);

    // Run ahead of init() so that the desktop mode exists and can be made smaller than the window
    // that will be asked for.
    ASSERT_TRUE(s->init_direct3d());
    *null_d3d9_desktop_mode(s->d3d) = {1024, 768, 60, D3DFMT_X8R8G8B8};
    video_config.reset();
    video_config.windowed = 1;
    ASSERT_TRUE(s->init());
    // The box is only a warning here: init() has still returned true, and the window is shrunk to
    // fit instead.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Unsupported Display Mode");
    EXPECT_TRUE(s->present_params.Windowed);
    // Direct3D 9 requires a refresh rate of 0 for a windowed swap chain.
    EXPECT_EQ(s->present_params.FullScreen_RefreshRateInHz, 0u);

    // 90 % of 1024 x 768 is 921 x 691 with the frame; the height limits.
    const int fw = frame.left + frame.right, fh = frame.top + frame.bottom;
    // Without a frame this is the smaller of 921/1280 = 0.72 and 691/1024 = 0.67. The client area
    // becomes 863 x 691, as 863.75 is cut to 863, with its left edge at (1024 - 863) / 2 = 80 and
    // its top at (768 - 691) / 2 = 38. One factor for both axes keeps the picture's proportions.
    const float scale = std::min(float(921 - fw) / 1280.0f, float(691 - fh) / 1024.0f);
    const int w = int(1280.0f * scale), h = int(1024.0f * scale);
    plat::Rect placed{};
    ASSERT_TRUE(plat::get_window_rect(window, placed));
    EXPECT_EQ(placed.right - placed.left, w);
    EXPECT_EQ(placed.bottom - placed.top, h);
    EXPECT_EQ(placed.left, (1024 - w) / 2) << "centred on the desktop";
    // The sum is done for the top of the frame, which is held at 0 or below so that the title bar
    // cannot leave the desktop; adding frame.top back gives the top of the client area.
    EXPECT_EQ(placed.top, std::max((768 - h) / 2 - frame.top, 0) + frame.top);
    EXPECT_EQ(plat::get_window_style(window), 0x92CA0000u);

    // Full screen: the popup style and the mode's rectangle at the corner.
    ASSERT_TRUE(s->set_display_mode(false, 2));
    ASSERT_TRUE(plat::get_window_rect(window, placed));
    // Compared with the windowed style, the bits 0x00CA0000 are gone: caption, system menu and
    // minimize box.
    EXPECT_EQ(plat::get_window_style(window), 0x92000000u);
    EXPECT_EQ(placed.left, 0);
    EXPECT_EQ(placed.top, 0);
    EXPECT_EQ(placed.right, 1024);
    EXPECT_EQ(placed.bottom, 768);

    // The device presents into the window, so it is released first. The global handle is cleared
    // before the window is destroyed, so it never names a dead window.
    s->release_device();
    game_sys.window = nullptr;
    plat::destroy_window(window);
}

TEST_F(Sys3DTest, PresentingKeepsTheChainPosition)
{
    ASSERT_TRUE(s->init());
    ASSERT_EQ(s->swap_chain_length(), 3u);
    // Drops the three presents made by the blanking in init(), so the counts below start at zero.
    null_device_reset_stats(s->device);

    s->present_to_first_buffer(); // frame count 0: nothing
    s->present_all_buffers();
    EXPECT_EQ(stats().presents, 0u);

    s->present();
    EXPECT_EQ(s->frame_count, 1u);
    s->present_to_first_buffer();
    // One present() put the chain at position 1 of 3, so two more bring it round to the first
    // buffer: 1 + 2 = 3.
    EXPECT_EQ(stats().presents, 3u);
    s->present_all_buffers();
    // One further present takes the chain back to position 1, where it was before the pair of
    // calls. Together they add a full turn of three, and frame_count does not move.
    EXPECT_EQ(stats().presents, 4u);
    EXPECT_EQ(s->frame_count, 1u);

    s->present();
    s->present();
    // The count goes 1, 2, 0: it is a position in the chain of three and not a running total of
    // frames.
    EXPECT_EQ(s->frame_count, 0u); // wrapped at the chain length
}

TEST(Sys3DPlain, SwapChainLengthBySwapEffect)
{
    auto s = std::make_unique<Sys3D>();
    struct Case
    {
        // Discard and flip have the front buffer on top of the back buffers, so 2 gives 3 and 1
        // gives 2. Copy counts as 1, and so does an effect that is not known, whatever the buffer
        // count says.
        uint32_t effect, count, length;
    } cases[] = {{D3DSWAPEFFECT_DISCARD, 2, 3},
                 {D3DSWAPEFFECT_FLIP, 1, 2},
                 {D3DSWAPEFFECT_COPY, 1, 1},
                 {0, 2, 1},
                 {7, 2, 1}};
    for (const Case& c : cases) {
        s->present_params.SwapEffect = static_cast<D3DSWAPEFFECT>(c.effect);
        s->present_params.BackBufferCount = c.count;
        EXPECT_EQ(s->swap_chain_length(), c.length) << c.effect;
    }
    // Without a device nothing presents.
    s->frame_count = 1;
    // The frame count was made 1 because present_to_first_buffer() does nothing at 0 anyway; this
    // way it is the missing device that has to stop it.
    s->present();
    s->present_to_first_buffer();
    s->present_all_buffers();
    EXPECT_EQ(s->frame_count, 1u);
    // The same answer as for a lost device, so a caller that draws only on 0 needs no separate
    // test for a missing one.
    EXPECT_EQ(s->check_device(), -1);
    s->reset();
}

namespace {

// Collects the callbacks in the order they arrive; a test clears it before the reset it wants to
// look at.
std::string restore_log;

// The restorer is part of its owner and is linked by address, so an owner must stay where it is
// until remove_restorer() has taken it out.
struct Owner
{
    char name;
    DeviceRestorer restorer;
};

// Appends name, phase and value as one short word: owner a in phase 0 with value 1 gives "a01 ".
// Phase and value are added to the character '0', so they read properly only from 0 to 9.
void restore_callback(void* user, int phase, int32_t value)
{
    auto* o = static_cast<Owner*>(user);
    restore_log += o->name;
    restore_log += static_cast<char>('0' + phase);
    restore_log += static_cast<char>('0' + value);
    restore_log += ' ';
}

} // namespace

TEST(Sys3DPlain, RestoreListLinks)
{
    auto s = std::make_unique<Sys3D>();
    Owner a{'a', {}}, b{'b', {}}, c{'c', {}};
    for (Owner* o : {&a, &b, &c}) {
        o->restorer.init(restore_callback, o, 1);
        s->add_restorer(&o->restorer);
        // The owner pointer is also the sign of being linked: it is set by adding and is null
        // again after removal.
        EXPECT_EQ(o->restorer.owner, s.get());
    }
    // Appending b a second time would move the tail to it and cut c off, so the call has to leave
    // both the ends and the links alone.
    s->add_restorer(&b.restorer); // linked already: nothing changes
    EXPECT_EQ(s->restore_head, &a.restorer);
    EXPECT_EQ(s->restore_tail, &c.restorer);
    EXPECT_EQ(a.restorer.next, &b.restorer);
    EXPECT_EQ(b.restorer.next, &c.restorer);
    EXPECT_EQ(c.restorer.prev, &b.restorer);

    s->remove_restorer(&b.restorer);
    EXPECT_EQ(b.restorer.owner, nullptr);
    // Taking out the middle record joins its neighbours in both directions; the next pointer and
    // the prev pointer are checked separately.
    EXPECT_EQ(a.restorer.next, &c.restorer);
    EXPECT_EQ(c.restorer.prev, &a.restorer);
    s->remove_restorer(&b.restorer); // not linked: nothing changes
    EXPECT_EQ(s->restore_head, &a.restorer);

    // From here on, first the head and then the last remaining record is removed, the two cases in
    // which restore_head and restore_tail themselves must change.
    s->remove_restorer(&a.restorer);
    s->remove_restorer(&c.restorer);
    EXPECT_EQ(s->restore_head, nullptr);
    EXPECT_EQ(s->restore_tail, nullptr);
}

TEST_F(Sys3DTest, ResetRunsTheRestoreListBothWays)
{
    ASSERT_TRUE(s->init());

    Owner a{'a', {}}, b{'b', {}}, c{'c', {}};
    a.restorer.init(restore_callback, &a, 1);
    b.restorer.init(restore_callback, &b, 2);
    c.restorer.init(restore_callback, &c, 3);
    for (Owner* o : {&a, &b, &c})
        s->add_restorer(&o->restorer);

    // Ten vertices of 24 bytes leave a fill count that is not zero, so the zeros expected after
    // the reset prove something. The temporary string lives until the end of the full expression,
    // which covers the call.
    s->write_vertices_format4(std::string(24 * 10, '\0').data(), 10);
    // Moves the frame count to 1 for the same purpose: the 0 checked later is then the work of
    // reset().
    s->present();
    null_device_reset_stats(s->device);
    restore_log.clear();
    // The device is in good order, so reset() can also be used on a healthy device and does not
    // wait for a loss.
    ASSERT_EQ(s->check_device(), 0);
    s->reset();

    // Phase 0 runs from tail to head and phase 1 from head to tail. A record added later is
    // therefore released before the earlier ones it may build on, and restored after them.
    EXPECT_EQ(restore_log, "c03 b02 a01 a11 b12 c13 ");
    EXPECT_EQ(stats().resets, 1u);
    // The back buffer and depth surface were given up before the reset.
    EXPECT_EQ(stats().reset_held_own_surfaces, 0u);
    EXPECT_NE(s->back_buffer, nullptr);
    EXPECT_NE(s->depth_surface, nullptr);
    for (int f = 0; f < vertex_format_count; ++f)
        EXPECT_EQ(s->vertex_fill[f], 0u) << f;
    EXPECT_NE(s->index_buffer, nullptr);
    EXPECT_EQ(s->frame_count, 0u);
    EXPECT_EQ(stats().presents, 3u); // blanked again
    EXPECT_TRUE(boxes.empty());

    // Records stay linked across resets.
    restore_log.clear();
    s->reset();
    EXPECT_EQ(restore_log, "c03 b02 a01 a11 b12 c13 ");
    // The fixture's Sys3D outlives these local owners, so they are unlinked before the function
    // ends; otherwise its list would point at objects that no longer exist.
    for (Owner* o : {&a, &b, &c})
        s->remove_restorer(&o->restorer);
}

TEST_F(Sys3DTest, LostDeviceResetsOnlyWhenReady)
{
    ASSERT_TRUE(s->init());
    Owner a{'a', {}};
    a.restorer.init(restore_callback, &a, 0);
    s->add_restorer(&a.restorer);

    null_device_force_level(s->device, D3DERR_DEVICELOST);
    // The answers of check_device() are -1 while the device is lost and cannot be reset yet, 1
    // when it is ready for a reset, and 0 when it can be used.
    EXPECT_EQ(s->check_device(), -1);
    restore_log.clear();
    s->reset(); // the reset fails: phase 1 is not sent
    EXPECT_EQ(restore_log, "a00 ");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "D3D RESET FAIL");
    // What was released for the failed reset stays null, so users of the surfaces and buffers must
    // reckon with null until a later reset succeeds.
    EXPECT_EQ(s->back_buffer, nullptr);
    EXPECT_EQ(s->index_buffer, nullptr);
    EXPECT_EQ(s->level, 3);

    null_device_force_level(s->device, D3DERR_DEVICENOTRESET);
    EXPECT_EQ(s->check_device(), 1);
    restore_log.clear();
    s->reset();
    // The callback has now had phase 0 twice with no phase 1 between, once for each attempt. A
    // restore callback must therefore cope with releasing what it has already released.
    EXPECT_EQ(restore_log, "a00 a10 ");
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(s->check_device(), 0);
    EXPECT_NE(s->back_buffer, nullptr);
    EXPECT_NE(s->vertex_buffers[0], nullptr);
    s->remove_restorer(&a.restorer);
}

TEST_F(Sys3DTest, DisplayModeChange)
{
    ASSERT_TRUE(s->init());
    EXPECT_FALSE(s->mode_differs(false, 4, false));
    // With the last argument true, even the mode in use counts as different.
    EXPECT_TRUE(s->mode_differs(false, 4, true));
    EXPECT_TRUE(s->mode_differs(true, 4, false));
    EXPECT_TRUE(s->mode_differs(false, 2, false));
    // An index outside the table, 6 or -1, counts as no change and not as a new mode.
    EXPECT_FALSE(s->mode_differs(false, 6, false));
    EXPECT_FALSE(s->mode_differs(false, -1, false));

    null_device_reset_stats(s->device);
    ASSERT_TRUE(s->set_display_mode(false, 2));
    EXPECT_EQ(s->present_params.BackBufferWidth, 1024u);
    EXPECT_EQ(s->present_params.BackBufferHeight, 768u);
    EXPECT_EQ(video_config.width, 1024);
    // A mode picked by index is stored with rate 0, which matches any rate; the fallback below
    // stores 60 instead.
    EXPECT_EQ(video_config.refresh_rate, 0);
    EXPECT_EQ(display_modes.current().index, 2);
    EXPECT_EQ(stats().resets, 1u);

    // A mode that is not offered ends at the fallback size.
    ASSERT_TRUE(s->set_display_mode(false, 5));
    EXPECT_EQ(s->present_params.BackBufferWidth, 1280u);
    EXPECT_EQ(video_config.width, 1280);
    EXPECT_EQ(video_config.refresh_rate, 60);
    EXPECT_EQ(display_modes.current().index, 4);

    ASSERT_TRUE(s->set_display_mode(true, 2));
    EXPECT_TRUE(s->present_params.Windowed);
    EXPECT_EQ(s->present_params.FullScreen_RefreshRateInHz, 0u);
    EXPECT_EQ(video_config.windowed, 1);
    EXPECT_EQ(s->check_device(), 0);

    // Index 5 is in the table and only not offered, so it fell back and succeeded; 6 is outside
    // the table and is refused.
    EXPECT_FALSE(s->set_display_mode(false, 6));
    Sys3D none;
    EXPECT_FALSE(none.set_display_mode(false, 2));
}

TEST_F(Sys3DTest, MultisampleRequests)
{
    ASSERT_TRUE(s->init());
    // Already requested.
    EXPECT_TRUE(s->multisample_off());
    // The null device has no non-maskable levels.
    EXPECT_FALSE(s->multisample_q1());
    // The failed request has put the old type back, so a refusal leaves the settings as they were.
    EXPECT_EQ(s->ms_type_requested, 0u);
    EXPECT_EQ(s->multisample_levels(D3DMULTISAMPLE_NONE), 1u);

    s->hdr_on = 1;
    // Filled in by hand because the null device reports no such levels. Three levels allow the
    // qualities 0 to 2, so the request for 2 is accepted and the one for 3 is refused.
    s->ms_levels = 3;
    s->ms_type_requested = 1;
    EXPECT_TRUE(s->multisample_q2());
    EXPECT_EQ(s->ms_quality_requested, 2u);
    EXPECT_EQ(s->hdr_on, 0); // multisampling switches HDR off
    EXPECT_FALSE(s->multisample_q3());

    // HDR on switches multisampling off.
    s->set_hdr_on();
    EXPECT_EQ(s->hdr_on, 1);
    EXPECT_EQ(s->ms_type_requested, 0u);
    EXPECT_EQ(s->ms_quality_requested, 0u);
}

TEST_F(Sys3DTest, VideoConfigMultisampleThroughTheDevice)
{
    // The settings' set_multisample works on the global device object.
    sys3d.ms_levels = 3;
    sys3d.ms_type_requested = 1;
    // Provides nothing but an address that is not null. There is no Camera behind it, so this test
    // holds only while set_multisample() does not read through the pointer.
    int camera_stand_in = 0;
    Camera* camera = reinterpret_cast<Camera*>(&camera_stand_in);
    VideoConfig c;
    c.set_multisample(1, camera, 9);
    EXPECT_EQ(c.ms_type, 1);
    // The wanted level 9 is cut to the highest there is: three levels, so 3 - 1 = 2.
    EXPECT_EQ(c.ms_level, 2);
    EXPECT_EQ(sys3d.ms_quality_requested, 2u);
    c.set_multisample(0, camera, 3);
    EXPECT_EQ(c.ms_type, 0);
    // Switching the type off also drops the level, although 3 was passed.
    EXPECT_EQ(c.ms_level, 0);
    // The fixture does not restore the global sys3d, so the fields are put back by hand for the
    // tests that follow.
    sys3d.ms_levels = 0;
    sys3d.ms_type_requested = 0;
    sys3d.ms_quality_requested = 0;
}

TEST_F(Sys3DTest, VertexRingAppendsThenDiscards)
{
    ASSERT_TRUE(s->init());
    std::vector<uint8_t> src(12288 * 36, 0x11);
    IDirect3DVertexBuffer9* vb = s->vertex_buffers[1];
    NullLockRecord lock{};

    struct Step
    {
        // The base is counted in vertices and is what a draw adds to its start; the offset is the
        // same place in bytes, 36 for each vertex of this format.
        uint32_t n, base, offset, flags;
    } steps[] = {
        {6000, 0, 0, D3DLOCK_DISCARD | D3DLOCK_NOSYSLOCK}, // empty buffer: discard
        {6000, 6000, 6000 * 36, D3DLOCK_NOOVERWRITE},      // appends
        {300, 0, 0, D3DLOCK_DISCARD | D3DLOCK_NOSYSLOCK},  // 12300 > 12288: restarts
        {11988, 300, 300 * 36, D3DLOCK_NOOVERWRITE},       // exactly to the end
        {1, 0, 0, D3DLOCK_DISCARD | D3DLOCK_NOSYSLOCK},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.n);
        EXPECT_EQ(s->write_vertices_format1(src.data(), st.n), st.base);
        ASSERT_TRUE(null_buffer_last_lock(vb, &lock));
        EXPECT_EQ(lock.offset, st.offset);
        EXPECT_EQ(lock.size, st.n * 36);
        // NOOVERWRITE promises to leave alone the vertices the device may still be reading, so it
        // suits appending only. DISCARD hands out fresh memory, so writing may start at 0 again
        // without waiting for earlier draws.
        EXPECT_EQ(lock.flags, st.flags);
        EXPECT_EQ(s->last_vertex_count, st.n);
    }
    EXPECT_EQ(s->pending.vertex_format, 1);
}

TEST_F(Sys3DTest, IndexRingAndBase)
{
    ASSERT_TRUE(s->init());
    std::vector<uint16_t> src(16384, 7);
    NullLockRecord lock{};
    struct Step
    {
        // The ring holds 16384 indices: 10000 + 6384 fills it exactly, and the single one after
        // that starts over. Unlike the vertex ring, appending here also passes NOSYSLOCK.
        uint32_t n, first, flags;
    } steps[] = {
        {10000, 0, D3DLOCK_DISCARD | D3DLOCK_NOSYSLOCK},
        {6384, 10000, D3DLOCK_NOOVERWRITE | D3DLOCK_NOSYSLOCK},
        {1, 0, D3DLOCK_DISCARD | D3DLOCK_NOSYSLOCK},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.n);
        EXPECT_EQ(s->write_indices(src.data(), st.n, 0), st.first);
        ASSERT_TRUE(null_buffer_last_lock(s->index_buffer, &lock));
        EXPECT_EQ(lock.offset, st.first * 2);
        EXPECT_EQ(lock.size, st.n * 2);
        EXPECT_EQ(lock.flags, st.flags);
    }

    // A base is added modulo 65536.
    const uint16_t idx[3] = {0, 1, 65535};
    // The last step left one index in the ring, so these three start at 1 and are read back from
    // byte 2.
    uint32_t first = s->write_indices(idx, 3, 2);
    void* data = nullptr;
    ASSERT_EQ(s->index_buffer->Lock(first * 2, 6, &data, D3DLOCK_READONLY), D3D_OK);
    const auto* got = static_cast<const uint16_t*>(data);
    EXPECT_EQ(got[0], 2);
    EXPECT_EQ(got[1], 3);
    // 65535 + 2 = 65537, which leaves 1 in 16 bits.
    EXPECT_EQ(got[2], 1);
    s->index_buffer->Unlock();
}

TEST_F(Sys3DTest, EveryFormatHasItsBufferAndStride)
{
    ASSERT_TRUE(s->init());
    // Room for four vertices of up to 72 bytes; a format with a longer stride would need a bigger
    // source here.
    std::vector<uint8_t> src(72 * 4, 0);
    for (int f = 0; f < vertex_format_count; ++f) {
        SCOPED_TRACE(f);
        const VertexFormatInfo& info = vertex_format_info(f);
        D3DVERTEXBUFFER_DESC d{};
        ASSERT_EQ(s->vertex_buffers[f]->GetDesc(&d), D3D_OK);
        EXPECT_EQ(d.Size, 12288u * info.stride);
        EXPECT_EQ(d.Pool, D3DPOOL_DEFAULT);
        // Format 5 is created without an FVF code, so its buffer reports 0 and not the table's
        // value.
        EXPECT_EQ(d.FVF, f == 5 ? 0u : info.fvf);
        EXPECT_EQ((d.Usage & D3DUSAGE_POINTS) != 0, f == 6);

        s->write_vertices(f, src.data(), 4);
        IDirect3DVertexBuffer9* bound = nullptr;
        // Starts at 9 so that the 0 expected below must have come from the call.
        uint32_t offset = 9, stride = 0;
        ASSERT_EQ(s->device->GetStreamSource(0, &bound, &offset, &stride), D3D_OK);
        EXPECT_EQ(bound, s->vertex_buffers[f]);
        EXPECT_EQ(offset, 0u);
        EXPECT_EQ(stride, info.stride);
        // GetStreamSource() adds a reference to the buffer it returns, which has to be given back
        // or the buffer would never be freed.
        if (bound)
            bound->Release();
        EXPECT_EQ(s->pending.vertex_format, f);
    }
    D3DINDEXBUFFER_DESC id{};
    ASSERT_EQ(s->index_buffer->GetDesc(&id), D3D_OK);
    EXPECT_EQ(id.Size, 32768u);
    EXPECT_EQ(id.Format, D3DFMT_INDEX16);
}

TEST_F(Sys3DTest, DrawsCountFromTheLastWrites)
{
    ASSERT_TRUE(s->init());
    std::vector<uint8_t> verts(36 * 100, 0);
    std::vector<uint16_t> idx(30, 0);
    s->write_vertices_format1(verts.data(), 50);
    s->write_vertices_format1(verts.data(), 20); // base 50
    s->write_indices(idx.data(), 12, 0);
    s->write_indices(idx.data(), 6, 0); // first index 12
    s->apply_states();
    s->device->BeginScene();

    s->reset_frame_stats();
    s->draw_indexed(4, 3, 1);
    const NullDrawRecord& d = stats().last_draw;
    EXPECT_TRUE(d.indexed);
    EXPECT_EQ(d.type, D3DPT_TRIANGLELIST);
    EXPECT_EQ(d.base_vertex, 50);
    EXPECT_EQ(d.min_index, 0u);
    EXPECT_EQ(d.num_vertices, 20u);
    // The second index write began at 12, and the draw starts 3 into it: 12 + 3 = 15. Vertex base
    // and count come from the last vertex write alone, 50 and 20.
    EXPECT_EQ(d.start, 15u);
    EXPECT_EQ(d.primitive_count, 1u);

    s->draw_primitives(5, 2, 4);
    EXPECT_FALSE(stats().last_draw.indexed);
    EXPECT_EQ(stats().last_draw.type, D3DPT_TRIANGLESTRIP);
    // Without indices the vertex base goes straight into the start: 50 + 2 = 52.
    EXPECT_EQ(stats().last_draw.start, 52u);
    // One triangle from the indexed list and four from the strip.
    EXPECT_EQ(s->stats_frame[0], 5u);

    // Fans and lists of lines are not triangles counted; unknown types draw as lists.
    struct Case
    {
        int type;
        D3DPRIMITIVETYPE sent;
    } cases[] = {{6, D3DPT_TRIANGLEFAN},
                 {2, D3DPT_LINELIST},
                 {0, D3DPT_TRIANGLELIST},
                 {7, D3DPT_TRIANGLELIST}};
    for (const Case& c : cases) {
        s->draw_primitives(c.type, 0, 1);
        EXPECT_EQ(stats().last_draw.type, c.sent) << c.type;
    }
    // The types 0 and 7 were sent as triangle lists and still added nothing, so the count goes by
    // the type passed in and not by the type drawn.
    EXPECT_EQ(s->stats_frame[0], 5u);
    s->device->EndScene();
}

TEST_F(Sys3DTest, LockFailureIsFatal)
{
    ASSERT_TRUE(s->init());
    // One vertex more than the ring holds. The source is big enough for it, so the lock is what
    // fails and not the copying.
    std::vector<uint8_t> src(36 * 12289, 0);
    // The call runs in a child process that is expected to end with code 254, so the device of
    // this process is not affected. The text is a regular expression, hence the escaped brackets.
    EXPECT_EXIT(s->write_vertices_format1(src.data(), 12289), testing::ExitedWithCode(254),
                "Cannot lock vertex buffer \\(D3DERR_INVALIDCALL\\)");
}

TEST_F(Sys3DTest, WritesAfterAFailedResetAreFatalNotACrash)
{
    ASSERT_TRUE(s->init());
    null_device_force_level(s->device, D3DERR_DEVICELOST);
    s->reset();
    // The failed reset has left the vertex buffers null, the state in which both writes below have
    // to end with a message.
    ASSERT_EQ(s->vertex_buffers[4], nullptr);
    const uint8_t v[24] = {};
    const uint16_t i[3] = {};
    EXPECT_EXIT(s->write_vertices_format4(v, 1), testing::ExitedWithCode(254),
                "Cannot lock vertex buffer");
    EXPECT_EXIT(s->write_indices(i, 3, 0), testing::ExitedWithCode(254),
                "Cannot lock index buffer");
}

TEST_F(Sys3DTest, FrameStatisticsAndDrawLog)
{
    ASSERT_TRUE(s->init());
    // Starts the averaging interval now, so the first two frames surely fall inside it.
    s->stats_time = Misc::get_ticks();
    s->stats_frame[0] = 10;
    s->end_frame_stats();
    s->stats_frame[0] = 20;
    s->end_frame_stats();
    EXPECT_EQ(s->stats_last[0], 20u);
    EXPECT_EQ(s->stats_average[0], 0u); // not three seconds yet
    // Moves the start of the interval three seconds back instead of waiting that long.
    s->stats_time -= 3000;
    s->stats_frame[0] = 30;
    s->end_frame_stats();
    // The average over the interval is (10 + 20 + 30) / 3 = 20; after that the sum and the frame
    // count start again at 0.
    EXPECT_EQ(s->stats_average[0], 20u);
    EXPECT_EQ(s->stats_frames, 0u);
    EXPECT_EQ(s->stats_sum[0], 0u);

    s->reset_frame_stats();
    EXPECT_EQ(s->stats_frame[0], 0u);
    s->log_set_texture("wall.dds");
    s->log_set_texture("");
    s->log_set_texture(nullptr);
    // A name is cut to 32 characters, so these 40 come out as 32 in the file.
    s->log_set_texture(std::string(40, 'x').c_str());
    s->log_draw(-12);
    s->end_frame_stats(); // the frame's log becomes the previous one
    s->log_draw(99);      // the next frame's, not written
    std::string path = dir / "draw.log";
    s->write_draw_log(path.c_str());
    // Opened as binary so that the "\r\n" line ends are compared as they were written.
    std::ifstream in(path, std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(text, "SetTexture :wall.dds\r\nSetTexture :(unnamed)\r\nSetTexture :NULL\r\n"
                    "SetTexture :" +
                        std::string(32, 'x') + "\r\nDrawPrimitive :-12\r\n\r\n");
}

TEST(Sys3DPlain, FormatTables)
{
    struct Case
    {
        D3DFORMAT f;
        // Three tables that do not follow from each other: A2R10G10B10 has 32 bits but 0 bytes,
        // and R8G8B8 has 0 bits but 3 bytes. A 0, or -1 for the engine's number, stands for a
        // format the table does not have.
        int bits, bytes, engine;
    } cases[] = {
        {D3DFMT_A8R8G8B8, 32, 4, 11},    {D3DFMT_X8R8G8B8, 32, 4, 7},
        {D3DFMT_A2R10G10B10, 32, 0, -1}, {D3DFMT_R8G8B8, 0, 3, 5},
        {D3DFMT_R5G6B5, 16, 2, 3},       {D3DFMT_X1R5G5B5, 16, 2, 2},
        {D3DFMT_A1R5G5B5, 16, 2, 2},     {D3DFMT_P8, 0, 1, 8},
        {D3DFMT_DXT1, 0, 4, -1},         {D3DFMT_D24S8, 0, 4, -1},
        {D3DFMT_D16, 0, 2, -1},          {D3DFMT_A8, 0, 1, -1},
        {D3DFMT_V8U8, 0, 2, -1},         {D3DFMT_A16B16G16R16F, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<uint32_t>(c.f));
        EXPECT_EQ(d3d_format_bits(c.f), c.bits);
        EXPECT_EQ(d3d_format_bytes(c.f), c.bytes);
        EXPECT_EQ(Sys3D::from_d3d_format(c.f), c.engine);
        EXPECT_EQ(is_32bit_format(c.f), c.f == D3DFMT_A8R8G8B8 || c.f == D3DFMT_X8R8G8B8);
    }
    // The round trip holds in this direction only: X1R5G5B5 and A1R5G5B5 both become 2, so going
    // from Direct3D to the engine and back can change the format.
    const int numbers[] = {2, 3, 5, 7, 8, 11};
    for (int n : numbers)
        EXPECT_EQ(Sys3D::from_d3d_format(Sys3D::to_d3d_format(n)), n);
    EXPECT_EQ(Sys3D::to_d3d_format(4), D3DFMT_UNKNOWN);
    EXPECT_EQ(Sys3D::to_d3d_format(-1), D3DFMT_UNKNOWN);
}

TEST(Sys3DPlain, ErrorTexts)
{
    EXPECT_STREQ(d3d_error_text(D3DERR_INVALIDCALL), "D3DERR_INVALIDCALL");
    EXPECT_STREQ(d3d_error_text(E_OUTOFMEMORY), "E_OUTOFMEMORY");
    EXPECT_STREQ(d3d_error_text(D3DERR_OUTOFVIDEOMEMORY), "D3DERR_OUTOFVIDEOMEMORY");
    // A code without a name is given as eight lower-case hex digits.
    EXPECT_STREQ(d3d_error_text(static_cast<HRESULT>(0x8876ABCDu)), "8876abcd");
    // One buffer: the text holds until the next call.
    const char* t = d3d_error_text(E_FAIL);
    d3d_error_text(D3DERR_NOTAVAILABLE);
    // Because of the shared buffer, a message that needs two error texts must copy the first
    // before asking for the second.
    EXPECT_STREQ(t, "D3DERR_NOTAVAILABLE");
}

TEST(Sys3DPlain, FindDisplayModeOnlyOffered)
{
    EXPECT_EQ(Sys3D::find_display_mode(1024, 768), 2);
    EXPECT_EQ(Sys3D::find_display_mode(1280, 1024), 4);
    // This size is in the table as mode 5 but is not offered, so it gets the same -1 as a size the
    // table does not know.
    EXPECT_EQ(Sys3D::find_display_mode(1600, 1200), -1);
    EXPECT_EQ(Sys3D::find_display_mode(1000, 700), -1);
}
