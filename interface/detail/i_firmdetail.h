// Menu 30, the firm detail window: the building of one firm turning slowly
// in a model window, and a close button. The world view opens it for the
// firm under a long press. "FirmDetail" in 1024 x 768, "FirmDetail_1280"
// (controls suffixed alike) in the other modes.
#pragma once

#include "build/PreviewObject.h"
#include "menu/i_menu.h"

#include <cstdint>
#include <memory>

class FirmDetail : public Menu
{
public:
    // The turn of the preview: 15 degrees a second.
    static constexpr float turn_per_ms = 0.2617994f / 1000.0f;
    static constexpr float yaw = 0.7853982f;   // 45 degrees
    static constexpr float pitch = 0.6108652f; // 35 degrees

    int32_t firm = 0;
    uint32_t model_show = 0, close_button = 0;
    std::unique_ptr<PreviewObjectFirm> preview;

    ~FirmDetail() override { FirmDetail::release(); }

    bool create(uint32_t parent) override;
    void release() override;
    void process() override;
    // Not while the tutorial's page forbids the window.
    void show() override;
    void update();
    // The per-frame hook of the open detail and list menus.
    void frame_hook() {}

    void set_firm(int32_t n) { firm = n; }
};
