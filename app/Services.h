// The one place where the systems that the engine's lower libraries call
// are connected: each supplier's services are installed here, in order,
// before start-up.
#pragma once

void install_services();
