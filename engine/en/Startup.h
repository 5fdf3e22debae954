// Program start-up before the window: the check and selection of the
// vector-math library build that suits the processor, and the command line.
// The entry point runs, in this order: the crash handler's binding, then
// start_up_before_window, then the application object's init and the rest.
#pragma once

#include <cstdint>
#include <string>

// Module names of the vector-math library: the active library, the
// processor variants in the order they are tried, the previous active one.
constexpr const char* vector_math_active = "R3U_87.DLL";
constexpr const char* vector_math_variants[] = {"R3U_SSE.DLL", "R3U_K3D.DLL", "R3U_X87.DLL"};
constexpr const char* vector_math_old = "R3U_OLD.DLL";

// The token after the blanks (space, tab, CR, LF) that open text: its
// first index in start, the index after it in end; returns end - start,
// 0 when only blanks remain (both then index the closing zero).
int32_t next_token(const char* text, int32_t* start, int32_t* end);

// Non-zero when start-up may go on; 0 when the program must end (a box has
// said why).
int32_t check_vector_math_dll();

// 0 when the active library may stay; non-zero when the program must end
// (a box has said why: the library is unsuitable, or a variant has been put
// in its place and the program must be started again).
int32_t select_vector_math_dll();

// Reads the command line's switches: the sound switch ("sound" after any
// one character, then a number; below 1 means no sound) and the firm
// exchange server's host ("-na" or "/na", then the host).
void read_command_line(const char* text);

// The command line as one text, as the system hands it to the entry point:
// the arguments after the program's name, separated by single spaces, an
// argument holding a blank in double quotes.
std::string command_line_from_args(int argc, const char* const* argv);

// Loads the active vector-math library, checks it (ending start-up when it
// must), measures the processor's clock for the profiler and reads the
// command line. 0 when the program must end.
int32_t start_up_before_window(const char* command_line);
