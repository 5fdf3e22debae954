// Binds the system object's questions to the device layer (the engine
// device hooks of en/EngineDevice.h), the error boxes' screen guard and the
// screen hand-over around boxes. The program calls it once before the
// application object's init.
#pragma once

void install_engine_device();
