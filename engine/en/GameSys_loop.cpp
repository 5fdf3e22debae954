// The main loop and the video loop: waiting for the next frame while window
// messages, network polls and completion routines are served, then one
// frame's measure, process, input, advance and draw.
#include "en/CpuUsage.h"
#include "en/DisplayModes.h"
#include "en/EngineDevice.h"
#include "en/FrameTimer.h"
#include "en/GameClock.h"
#include "en/GameSys.h"
#include "en/Input.h"
#include "en/KeyState.h"
#include "en/Mousecr.h"
#include "en/services/FirmServices.h"
#include "en/services/GameFlowServices.h"
#include "en/services/MenuServices.h"
#include "en/services/RoomServices.h"
#include "en/services/SceneServices.h"
#include "en/services/SoundServices.h"
#include "en/services/TownServices.h"
#include "en/services/Ui2dServices.h"
#include "en/services/WorldServices.h"
#include "ilib/Mem.h"
#include "win32/Clock.h"
#include "win32/Sync.h"
#include "window/Window.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int pause_menu = 17;
constexpr int escape_menu = 14;
constexpr int hooks_off_menu = 51;
constexpr int hooked_menus[] = {27, 28, 38, 25, 33, 60, 21, 30};
constexpr int32_t key_escape = 27;
constexpr int32_t key_enter = 13;
constexpr int32_t key_ignored_in_pause = 51;
constexpr int second_button = 1;

// Cycle count at the last measured frame, kept between calls of measure_frame().
uint64_t profiler_stamp = 0;

// One turn of the message pump: true when a message was handled (or the
// quit message taken, which sets quit).
bool pump_one(GameSys& app)
{
    plat::Msg msg{};
    if (!plat::peek_message(msg, false))
        return false;
    if (!plat::get_message(msg)) {
        app.quit = 1;
        return true;
    }
    plat::dispatch_message(msg);
    return true;
}

// The alertable wait for input or the frame's time left: true when the
// frame is due.
bool frame_due()
{
    const uint32_t left = frame_timer.time_left(plat::get_tick_count());
    const uint32_t r = plat::msg_wait_multiple(nullptr, 0, left, true);
    // The wait also ends for input or a completion routine; false then sends the caller round its
    // loop to serve them. After a timeout the clock is read again, so the frame timer and not the
    // wait decides whether the frame is due.
    if (r != plat::wait_timeout)
        return false;
    return frame_timer.time_left(plat::get_tick_count()) == 0;
}

bool resume_key(const Input& in)
{
    const int32_t key = GameSys::current_key(in);
    return (key != 0 && key != key_ignored_in_pause) || in.click_count(second_button) > 0;
}

} // namespace

// Both totals restart from the tick count, also when modal_loop() calls this. Setting
// last_frame_stamp to now keeps the time spent before the loop out of its first frame.
void GameSys::start_timer()
{
    const uint32_t now = plat::get_tick_count();
    total_real_time = now;
    total_game_time = now;
    last_frame_stamp = now;
    if (free_running)
        frame_timer.start(500, 500, 0, now);
    else
        frame_timer.start(30, 30, 1, now);
}

void GameSys::run()
{
    // Drops input gathered before the loop, so it cannot act on the first frame.
    input.flush();
    main_loop();
}

// The first call after a frame only notes the start; later ones compare against the bound. A game
// time of 30 ms gives 6, raised to 15, and 200 ms gives 40. The unsigned difference stays right
// when the tick counter wraps.
void GameSys::note_network_work(uint32_t now)
{
    if (!busy) {
        busy = 1;
        busy_start = now;
        return;
    }
    uint32_t bound = frame_game_time / 5;
    if (bound <= 15)
        bound = 15;
    if (now - busy_start > bound)
        force_frame = 1;
}

// Returns 0 when the pump took the quit message, and 1 when the loop's own condition ended it.
int GameSys::main_loop()
{
    busy_start = plat::get_tick_count();
    busy = 0;
    force_frame = 0;
    start_timer();

    while (!quit && !firm_services().client_restart_requested()) {
        // Steady network work would keep the loop in its continue below. With force_frame set the
        // polls are skipped until a frame has run, though that frame still waits until it is due.
        if (!force_frame) {
            const uint32_t left = frame_timer.time_left(plat::get_tick_count());
            bool work = firm_services().server_poll(left);
            // The client is polled only when the server poll found nothing to do.
            if (!work)
                work = firm_services().client_poll(left);
            if (work) {
                note_network_work(plat::get_tick_count());
                continue;
            }
        }
        // One message a turn, so the network polls get their chance between messages.
        if (pump_one(*this)) {
            if (quit)
                return 0;
            continue;
        }
        if (!frame_due())
            continue;

        // The next network work starts a new measurement from here.
        busy = 0;
        force_frame = 0;
        measure_frame();
        frame_timer.end_frame(plat::get_tick_count());

        bool processed = false;
        if (frame_timer.on_time() && !inactive) {
            if (game_active()) {
                process();
                processed = true;
                refresh();
                handle_frame_input();
            } else {
                // In a held pause or during fast forward only the cursor follows; processed stays
                // false, so the frame is not redrawn.
                mousecr.set_pos(input.x, input.y);
                refresh();
            }
        }
        input_step();
        if (frame_timer.normal_rate() && !inactive) {
            if (fast_forward)
                fast_forward_step();
            else
                advance();
        }
        // Drawing follows advance(), so the picture shows this frame's state, and the capture
        // follows the drawing.
        if (processed) {
            redraw();
            if (sound_services().capture_on())
                capture_frame();
        }
        frame_timer.count_frame();
        // Tested at the end, so the frame under way is completed before the loop stops.
        if (close_requested)
            quit = 1;
    }
    return 1;
}

void GameSys::measure_frame()
{
    const uint32_t now = plat::get_tick_count();
    // Unsigned, so the difference stays right when the tick counter wraps.
    const uint32_t elapsed = now - last_frame_stamp;
    frame_real_time = elapsed;
    if (key_pause) {
        frame_game_time = 300;
    } else {
        // A long stall advances the game by one second at most; a speed
        // below 0 counts as stopped.
        const float t = static_cast<float>(std::min<uint32_t>(elapsed, 1000)) * speed;
        frame_game_time = t > 0.0f ? static_cast<uint32_t>(t) : 0;
    }
    total_real_time += elapsed;
    total_game_time += frame_game_time;
    last_frame_stamp = now;

    const uint64_t cycles = CpuUsage::read_cycles();
    cpu_usage.frame_step(cycles - profiler_stamp);
    profiler_stamp = cycles;

    if (key_pause) {
        // Lets one frame through now and then during a pause. From the 1 set by pause() the next
        // frame reaches 0 and is active; the one after goes below 0 and is set to 100, and 100
        // frames are held until the count is 0 again.
        if (--key_pause_countdown < 0)
            key_pause_countdown = 100;
    }
}

bool GameSys::game_active() const
{
    if (key_pause && key_pause_countdown > 0)
        return false;
    return !fast_forward;
}

void GameSys::process()
{
    engine_device.frame_stats_begin();
    compact_textures();
    // The part shared by the screens; the menus are updated after the game's step.
    auto menus_and_layer = [this] {
        menu_services().update();
        ui2d_services().layer_reset();
        after_step();
    };
    switch (screen) {
    case screen_front_end:
    case screen_game:
        game_flow_services().game_step();
        menus_and_layer();
        break;
    case screen_own:
        game_flow_services().game_step();
        // When the toggle answers true, the menus and the layer are left alone for this frame.
        if (!menu_services().screen3_pause_toggle())
            menus_and_layer();
        break;
    // Screen 0 takes no step, but the cursor, the view and the menu hooks below are still served.
    default:
        break;
    }
    mousecr.set_pos(input.x, input.y);
    ui2d_services().view_prepare();
    process_menu_hooks();
    engine_device.frame_stats_end();
}

void GameSys::process_menu_hooks()
{
    if (menu_services().visible(hooks_off_menu))
        return;
    for (int m : hooked_menus)
        menu_services().frame_hook(m);
}

int32_t GameSys::current_key(const Input& in)
{
    // The scan code of '+' on the game's layout is 27 as well: the character
    // tells the keys apart.
    return in.ev_char;
}

void GameSys::handle_frame_input()
{
    if (fast_forward)
        return;
    input.process();
    // Emptied on each pass, so a help text from an earlier frame does not linger.
    game_flow_services().set_help_text("");
    // During a pause only a resume key counts; the return keeps the input from the tutorial, the
    // dialogs, the menus and the world.
    if (key_pause) {
        if (resume_key(input)) {
            set_speed(1.0f);
            menu_services().hide(pause_menu);
        }
        return;
    }
    // With a root dialog, keys other than Escape and Enter are wiped before the shortcuts run, so
    // typing does not trigger them.
    if (ui2d_services().dialog_query_root() && current_key(input) != key_escape &&
        current_key(input) != key_enter) {
        input.ev_key = 0;
        input.ev_char = 0;
    }
    const bool tutorial_took = game_flow_services().tutorial_input();
    if (!tutorial_took)
        game_flow_services().shortcuts();
    // Runs even when the tutorial took the input, unlike the shortcuts and the menus.
    ui2d_services().dialog_process();
    if (!tutorial_took)
        menu_services().process();
    // Read after the menus have run, so a screen change made by them already counts.
    const bool in_world = screen == screen_game || screen == screen_own;
    if (modal_menus == 0 && in_world)
        world_services().view_input_update();
    if (in_world && current_key(input) == key_escape)
        menu_services().show(escape_menu);

    key_state.reset();
    int32_t x = 0, y = 0;
    key_state.mouse_pos(x, y);
    // Queues the pointer's position again after the reset, so the next frame starts with a move to
    // where it is.
    key_state.push_move(x, y, plat::get_tick_count());
    input.new_frame();
}

// Serves the pause on frames where the loop does not reach handle_frame_input(), so a key can end
// it without waiting for one of the rare active frames.
void GameSys::input_step()
{
    if (!key_pause)
        return;
    input.process();
    if (resume_key(input)) {
        set_speed(1.0f);
        menu_services().hide(pause_menu);
    }
}

void GameSys::advance()
{
    // A stopped world skips the frame update, the game tick and the menus' tick, and its sound
    // effects are paused instead.
    if (speed <= 0.0f) {
        sound_services().sound_fx_pause_all();
        return;
    }
    frame_update(scene_services().current_camera());
    game_flow_services().game_tick();
    menu_services().tick(0);
}

void GameSys::fast_forward_step()
{
    const float m = game_clock.minute;
    // Each call is one hour of game time. From minute 1430 the sum is 1490, past 1440, so the
    // clock goes to day_start and the 50 minutes left over are dropped; exactly 1440 stays on the
    // same day until the next call.
    game_clock.minute += 60.0f;
    if (game_clock.minute > 1440.0f) {
        game_clock.minute = game_clock.day_start;
        game_clock.new_day();
    }
    // Compares the minute before and after the step, so noon fires once, for example going from
    // 690 to 750.
    if (m < 720.0f && game_clock.minute >= 720.0f)
        game_clock.on_noon();
    town_services().frame_step();
    room_services().layouts_refresh_ratings();
    firm_services().update_ratings();
    // Stops at 8:00 (minute 480) or later. The day is compared with >=, so a target day already
    // behind also ends it.
    if (game_clock.day >= fast_forward_day && game_clock.minute / 60.0f >= 8.0f) {
        fast_forward = 0;
        fast_forward_day = 0;
        town_services().frame_customers();
        game_flow_services().check_end();
    }
}

void GameSys::pause()
{
    key_pause = 1;
    // One more frame is measured down to 0 and processed before the hold begins.
    key_pause_countdown = 1;
}

// Any speed set also ends a pause; the result tells whether there was one.
uint8_t GameSys::set_speed(float factor)
{
    speed = factor;
    const uint8_t was = key_pause;
    key_pause = 0;
    return was;
}

void GameSys::capture_frame()
{
    // The grab fills the recording's own frame buffer: one copy a frame.
    int32_t row_bytes = 0, rows = 0;
    uint8_t* frame = sound_services().capture_frame_buffer(&row_bytes, &rows);
    if (!frame || row_bytes <= 0 || rows <= 0)
        return;
    if (engine_device.capture_rows(frame, row_bytes, rows)) {
        // Time stamps in ms come from the frame number, not the clock: frames 0, 1, 2 and 3 get 0,
        // 33, 66 and 100. Multiplying before dividing keeps the rounding from adding up.
        sound_services().capture_add_frame(static_cast<int32_t>(capture_frame_number * 100 / 3));
        ++capture_frame_number;
    }
}

void GameSys::draw_video_frame()
{
    if (!sound_services().video_is_open())
        return;
    const uint32_t now = plat::get_tick_count();
    // The video's time starts at its first drawn frame.
    if (!video_started) {
        video_started = 1;
        video_start = now;
    }
    const int32_t state = sound_services().video_update(now - video_start);
    const int32_t vw = sound_services().video_width(), vh = sound_services().video_height();
    const int32_t sw = ui2d_services().view_width(), sh = ui2d_services().view_height();
    if (vw > 0 && vh > 0) {
        // The smaller ratio fits the whole picture in and keeps its proportions: 640x480 in a view
        // of 1920x1080 gives 2.25, so 1440x1080 with left 240 and top 0.
        const float scale = std::min(static_cast<float>(sw) / static_cast<float>(vw),
                                     static_cast<float>(sh) / static_cast<float>(vh));
        const auto w = static_cast<int32_t>(static_cast<float>(vw) * scale);
        const auto h = static_cast<int32_t>(static_cast<float>(vh) * scale);
        const int32_t left = (sw - w) / 2, top = (sh - h) / 2;
        // Covers the whole view first, so the margins beside the picture do not show older
        // content.
        ui2d_services().draw_quad(0, 0, sw, sh, 0xFF000000u);
        ui2d_services().draw_texture(sound_services().video_texture(), left, top, left + w,
                                     top + h);
    }
    if (state == 3 || state == 4)
        video_ended = 1;
}

// Runs frames for an open video only: no network polls and no game steps. It ends with the video,
// on Escape or a click of the second button, on return from another application, or on quit.
void GameSys::modal_loop()
{
    bool done = false;
    bool was_inactive = false;
    start_timer();
    while (!done && !quit) {
        if (pump_one(*this))
            continue;
        if (!frame_due())
            continue;
        // The video is closed on return, not resumed: its time is taken from the tick count, which
        // ran on meanwhile.
        if (!inactive && was_inactive) {
            sound_services().video_close();
            break;
        }
        measure_frame();
        frame_timer.end_frame(plat::get_tick_count());
        bool drew = false;
        if (!inactive) {
            draw_video_frame();
            ui2d_services().view_prepare();
            drew = true;
            input.poll();
            input.process();
            // video_ended is set by draw_video_frame() above, so the last picture is still drawn
            // by the redraw below.
            if (input.click_count(second_button) > 0 || current_key(input) == key_escape ||
                video_ended) {
                sound_services().video_close();
                done = true;
            }
        } else {
            was_inactive = true;
        }
        if (drew) {
            redraw();
            if (sound_services().capture_on())
                capture_frame();
        }
        frame_timer.count_frame();
        if (close_requested)
            quit = 1;
    }
    // The key or click that ended the video must not reach the main loop as a command.
    input.flush();
    key_state.reset();
}
