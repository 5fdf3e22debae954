/*
 * Creates the dialogs of the menus in a fixed order and walks the members for release and the
 * per-frame passes. create_all follows a table in which a parent comes before its children, while
 * the other walks use order lists of their own. The constructor works out once, from the type of
 * each member, which ones override tick or process, and tick_all and process_all go through just
 * those lists. visit leads from a number to the member and gives generic callables its concrete
 * type.
 */
#include "menu/i_menuset.h"

#include "dialog/DialogManager.h"

#include <cstdint>
#include <type_traits>

namespace {

constexpr int resort = MenuSet::resort_member;
constexpr int popup_number = 64;

enum class Parent : uint8_t
{
    root,
    resort,       // the container "ResortMenu"
    bottom_group, // the bottom bar's "BottomGroup"
};

struct CreateStep
{
    int menu;
    Parent parent;
    bool hidden; // hidden right after its create
};

// The create order: the backdrop first, the bars, the minimap inside the
// bottom bar, the container with its windows, then the root's screens.
constexpr CreateStep create_order[] = {
    {66, Parent::root, false},     {16, Parent::root, true},         {18, Parent::root, true},
    {19, Parent::root, true},      {2, Parent::bottom_group, false}, {20, Parent::root, true},
    {resort, Parent::root, false}, {29, Parent::resort, true},       {27, Parent::resort, true},
    {28, Parent::resort, true},    {30, Parent::resort, true},       {35, Parent::resort, true},
    {36, Parent::resort, true},    {37, Parent::resort, true},       {38, Parent::resort, true},
    {39, Parent::resort, true},    {34, Parent::resort, true},       {23, Parent::root, true},
    {24, Parent::root, true},      {25, Parent::root, true},         {26, Parent::root, true},
    {31, Parent::root, true},      {32, Parent::root, true},         {33, Parent::root, true},
    {4, Parent::root, true},       {6, Parent::root, true},          {7, Parent::root, true},
    {10, Parent::root, true},      {8, Parent::root, true},          {5, Parent::root, true},
    {11, Parent::root, true},      {12, Parent::root, true},         {59, Parent::root, true},
    {60, Parent::root, true},      {52, Parent::root, true},         {53, Parent::root, true},
    {54, Parent::root, true},      {55, Parent::root, true},         {56, Parent::root, true},
    {57, Parent::root, true},      {58, Parent::root, true},         {51, Parent::root, true},
    {46, Parent::root, true},      {47, Parent::root, true},         {48, Parent::root, true},
    {49, Parent::root, true},      {21, Parent::root, true},         {15, Parent::root, true},
    {22, Parent::root, true},      {9, Parent::root, true},          {13, Parent::root, true},
    {3, Parent::root, true},       {44, Parent::root, true},         {45, Parent::root, true},
    {42, Parent::root, true},      {43, Parent::root, true},         {40, Parent::root, true},
    {41, Parent::root, true},      {14, Parent::root, true},         {61, Parent::root, true},
    {62, Parent::root, true},      {63, Parent::root, true},         {17, Parent::root, true},
    {65, Parent::root, true},      {1, Parent::root, true},
};

// A plain member's dialog: its own even when nothing was made.
void create_plain(Menu& m, const char* desc_name)
{
    m.release();
    m.dialog = dialog_manager.create_from_desc(desc_name, 0);
    // Setting the flag beside a handle of 0 does not mislead Menu::release, which tests the handle
    // first.
    m.flags |= Menu::flag_own_dialog;
}

} // namespace

MenuSet::MenuSet()
{
    for (int n : release_order)
        if (n != popup_number)
            visit(n, [](Menu& m) { m.release(); });
    auto ticked = [this](auto& m) {
        using T = std::remove_reference_t<decltype(m)>;
        // The address of an inherited tick keeps the type of the class that declares it, so the
        // types are equal only when nothing below Menu overrides it. An overloaded tick would not
        // compile here, because its address is ambiguous.
        if constexpr (!std::is_same_v<decltype(&T::tick), void (Menu::*)(void*)>)
            tick_members_.push_back(&m);
    };
    // Menu 1 is entered first, so its tick runs ahead of those from update_order.
    visit(1, ticked);
    for (int n : update_order)
        visit(n, ticked);
    for (int n : process_order)
        visit(n, [this](auto& m) {
            using T = std::remove_reference_t<decltype(m)>;
            // The same test for process: members that merely inherit the empty base version are
            // left out of the pass.
            if constexpr (!std::is_same_v<decltype(&T::process), void (Menu::*)()>)
                process_members_.push_back(&m);
        });
}

MenuSet::~MenuSet()
{
    // Removes the dialogs in release_order while the members are still alive; their own
    // destructors then run on handles of 0.
    release_all();
}

// The result of a single create is not looked at, so one menu without a dialog does not stop the
// others.
bool MenuSet::create_all()
{
    for (const CreateStep& step : create_order) {
        uint32_t parent = 0;
        // The parent handle is read when its step is reached, so the container and the bottom bar
        // must stand earlier in the table than their children. A handle of 0 means the root.
        if (step.parent == Parent::resort)
            parent = resort.dialog;
        else if (step.parent == Parent::bottom_group)
            parent = bottom_menu.bottom_group;
        if (step.menu == 66)
            create_plain(main_dummy, "MainDummy");
        else if (step.menu == resort_member)
            create_plain(resort, "ResortMenu");
        else
            visit(step.menu, [parent](Menu& m) { m.create(parent); });
        // A created menu counts as visible, so without this step the screens would be open from
        // the start.
        if (step.hidden)
            visit(step.menu, [](Menu& m) { m.hide(); });
    }
    return true;
}

void MenuSet::release_all()
{
    for (int n : release_order)
        visit(n, [](Menu& m) { m.release(); });
}

void MenuSet::update_all()
{
    for (int n : update_order)
        visit(n, [](auto& m) {
            // Menu declares no update, so the call is compiled in only for types that have one,
            // and it goes to the concrete type without virtual dispatch.
            if constexpr (requires { m.update(); })
                m.update();
        });
}

void MenuSet::tick_all(void* context)
{
    for (Menu* m : tick_members_)
        m->tick(context);
}

// The list is built in the constructor and create_all leaves it alone, so a process call that
// leads to the dialogs being created anew does not disturb this loop.
void MenuSet::process_all()
{
    // The shared popup answers through its poll, after every other screen.
    for (Menu* m : process_members_) {
        if (m == &popup)
            popup.poll_result();
        else
            m->process();
    }
}

bool MenuSet::get(int n, Menu*& out)
{
    // Cleared first, so a refused number leaves null and not the caller's old pointer.
    out = nullptr;
    if (n < 1 || n > 66 || n == 50)
        return false;
    return visit(n, [&out](Menu& m) { out = &m; });
}
