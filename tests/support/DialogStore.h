// A dialog store for tests: the dialog supplier installed, the resource
// sets initialised and the manager's root made over a display mode (640 x
// 480 unless the test names another); descriptions, bitmap entries, texts
// and sounds are added in the test.
// Events are built here as the key state queues them.
#pragma once

#include "dialog/DialogManager.h"
#include "dialog/Ui2dServicesDialog.h"
#include "en/DisplayModes.h"
#include "en/KeyState.h"
#include "en/services/Ui2dServices.h"
#include "en2d/DialogDesc.h"
#include "en2d/DialogResSets.h"
#include "ilib/ErrorHandler.h"

#include <cstring>
#include <initializer_list>

class DialogStore
{
public:
    explicit DialogStore(int display_mode = 0)
    {
        install_ui2d_services(&ui2d_services_dialog);
        display_modes.select(display_mode); // the root covers the mode's screen
        error_handler.before_box = [] { ++boxes(); };
        boxes() = 0;
        dialog_res_sets.init();
        dialog_manager.init();
    }
    ~DialogStore()
    {
        dialog_manager.clear();
        dialog_res_sets.free();
        error_handler.before_box = nullptr;
        install_ui2d_services(nullptr);
    }
    DialogStore(const DialogStore&) = delete;
    DialogStore& operator=(const DialogStore&) = delete;

    static int& boxes()
    {
        static int n = 0;
        return n;
    }

    // A description in the store: kind, name, alignment, offset and size,
    // with its flags and children; the record stays the store's.
    DialogDesc& add(int32_t kind, const char* name, int32_t x, int32_t y, int32_t w, int32_t h,
                    uint32_t flags = 0x062002F6 | 0x1000,
                    std::initializer_list<const char*> children = {}, uint32_t align = 0x55)
    {
        auto* d = new DialogDesc;
        d->init_defaults();
        d->kind = kind;
        d->name = dialog_res_sets.intern(name);
        d->flags = flags;
        d->align = align;
        d->offset = {x, y};
        d->size = {w, h};
        for (const char* c : children)
            d->add_child(dialog_res_sets.intern(c));
        if (dialog_res_sets.add_desc(d))
            return *d;
        // Held already: the first one stays.
        delete d;
        DialogDesc* held = nullptr;
        dialog_res_sets.find_desc(name, held);
        return *held;
    }

    template <class T = DialogObject> T* object(uint32_t id)
    {
        DialogObject* o = nullptr;
        dialog_manager.find(id, o);
        return static_cast<T*>(o);
    }
};

inline KeyStateEvent mouse_event(int kind, int32_t x, int32_t y, uint32_t time, int button = 0,
                                 int32_t dx = 0, int32_t dy = 0)
{
    KeyStateEvent e;
    std::memset(&e, 0, sizeof e);
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.time = time;
    e.button = static_cast<uint8_t>(button);
    e.dx = dx;
    e.dy = dy;
    return e;
}

inline KeyStateEvent move_to(int32_t x, int32_t y, uint32_t time, int32_t dx = 0, int32_t dy = 0)
{
    return mouse_event(KeyState::ev_move, x, y, time, 0, dx, dy);
}
inline KeyStateEvent press(int button, int32_t x, int32_t y, uint32_t time)
{
    return mouse_event(KeyState::ev_button_down, x, y, time, button);
}
inline KeyStateEvent release(int button, int32_t x, int32_t y, uint32_t time)
{
    return mouse_event(KeyState::ev_button_up, x, y, time, button);
}
