// The program's run, from the crash guard to the shut-down: main() installs
// the services (Services.h) and hands it the arguments. 0 after a normal end
// (the window closed), 1 when start-up fails or a restart of the program is
// required.
#pragma once

int tavrin_entry(int argc, const char* const* argv);
