// What start-up calls in the firm exchange client, which is built later.
// Each is a function pointer that starts at a default doing nothing; the
// client installs its own when it exists.
#pragma once

struct FirmClientHooks
{
    // The server host named on the command line, at most 64 characters.
    void (*set_host)(const char* host);
};

extern FirmClientHooks firm_client_hooks;
