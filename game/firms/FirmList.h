// Every firm of every town, by 1-based number (0 = none): a freed number is
// taken again by the next firm added, the most recently freed first. The
// list owns its firms; the game init and deinit and the game's tick and
// month hook drive it.
#pragma once

#include "firms/Firm.h"
#include "ilib/PtrArray.h"

#include <cstdint>

class FirmList
{
public:
    static constexpr int32_t grow_step = 16;
    static constexpr uint32_t reuse_delay = 300000;

    FirmList();
    ~FirmList();
    FirmList(const FirmList&) = delete;
    FirmList& operator=(const FirmList&) = delete;

    // Game init and the game step's town entry: nothing to do.
    void init() {}
    void enter_town() {}
    // A firm of the row's kind, listed, numbered and initialised; 0 when
    // the row makes none.
    int32_t add_new(int32_t row);
    // Lists a firm made elsewhere (the save game's loader, fixtures) and
    // gives it its number; the list owns it from now on. 0 for none.
    int32_t append(Firm* firm);
    void remove(int32_t n);
    // Every firm deleted, from the last number down; the list emptied.
    void clear();
    Firm* get(int32_t n) const { return list_.get_as<Firm>(n); }
    // Counts every firm listed or removed, for what is kept by firm.
    uint32_t changes = 0;
    int32_t count() const { return list_.count(); }
    PtrArray& array() { return list_; }

    // Every firm's step, from the last number down.
    void frame_step();
    void month_end();

private:
    PtrArray list_;
};

extern FirmList firm_list;
