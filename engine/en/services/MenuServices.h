// What the engine asks of the menus. The menus install their
// implementation at start-up; until then the null one answers.
#pragma once

class MenuServices
{
public:
    virtual ~MenuServices() = default;

    // The debug panel's tangent switch: tangents rebuilt every pass.
    virtual bool debug_tangent_switch() = 0;
};

MenuServices& menu_services();
// nullptr puts the null one back.
void install_menu_services(MenuServices* s);
