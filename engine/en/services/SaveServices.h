// What the shell asks of the save-game code.
// The supplier installs its own in install_services(); until then the null
// one answers (none, 0, false).
#pragma once

class SaveServices
{
public:
    virtual ~SaveServices() = default;

    // The save-game code's last error text (at most 260 characters), when it has none yet.
    virtual void set_last_error(const char* text) = 0;
};

// The installed one; the null one by default.
SaveServices& save_services();
// nullptr puts the null one back.
void install_save_services(SaveServices* services);
