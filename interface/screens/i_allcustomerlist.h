// Menu 37, the guests of one firm: room, satisfaction, complaints, needs
// and what each guest is doing, staying guests first, then visitors, each
// in the firm's unit order. Rebuilt in every visible frame; a double click
// opens the guest's detail window and moves the view to the guest.
#pragma once

#include "screens/i_listwindow.h"

#include <cstdint>

class AllCustomerList;

class AllCustomerListPanelRecord : public FirmListRow
{
public:
    AllCustomerList* owner = nullptr;
    int32_t unit = 0;
    uint32_t room_text = 0, satisfaction_text = 0, complaint_text = 0, need_text = 0;
    uint32_t task_text = 0;

    bool create(uint32_t parent) override;
    void release() override;
    // Fills the row; the context is the list.
    void tick(void* context) override;
    void process() override;
};

class AllCustomerList : public FirmListWindow
{
public:
    AllCustomerList() = default;
    ~AllCustomerList() override { FirmListWindow::release(); }

    bool create(uint32_t parent) override;
    void update();
    // The listed firm's guest units: staying guests, then visiting-only ones.
    void rebuild_entries();

    static ListRecord* make_row(Menu& list);
};
