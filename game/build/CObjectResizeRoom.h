// The resize cursors: the target's rectangle with a green handle on each
// corner; pressing on a corner grabs it, dragging moves its two edges (never
// onto the opposite ones), and the release tests and carries out the new
// rectangle. rect holds the grabbed edges: left, top, right, bottom, -1
// where not grabbed.
#pragma once

#include "build/CObject.h"

#include <cstdint>

class CObjectResizeBase : public CObject
{
public:
    static constexpr uint32_t colour_handle = 0xC800FF00u;

    CObjectResizeBase() { set_rect(-1, -1, -1, -1); }
    ~CObjectResizeBase() override;

    void deinit() override;
    void set_ghost(GameObject* g) override;
    int32_t follow_mouse() override;
    int32_t can_place() override;
    int32_t place(int32_t value) override;
    void validate() override;
    void reserved38(int32_t) override {}
    void reserved39() override {}
    void reserved40() override {}

    // The rectangle with the grabbed edges in place of the target's own.
    bool current_rect(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const;

protected:
    // The target's own rectangle; false without a target.
    virtual bool own_rect(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const = 0;
    virtual int32_t check(int32_t x1, int32_t y1, int32_t x2, int32_t y2) = 0;
    virtual void apply(int32_t x1, int32_t y1, int32_t x2, int32_t y2) = 0;
};

class CObjectResizeRoom : public CObjectResizeBase
{
public:
    int32_t target_room = 0;

protected:
    bool own_rect(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const override;
    int32_t check(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
    void apply(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
};

class CObjectResizeRoomArea : public CObjectResizeBase
{
public:
    int32_t target_area = 0;

protected:
    bool own_rect(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const override;
    int32_t check(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
    void apply(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
};
