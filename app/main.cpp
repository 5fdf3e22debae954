// Entry point of the game program.
#include "Entry.h"
#include "Services.h"

#include "win32/Path.h"

int main(int argc, char** argv)
{
    // The data lies beside the program: it runs from wherever it is started.
    plat::change_to_program_folder();
    // Every system that start-up reaches is connected before it runs.
    install_services();
    return tavrin_entry(argc, argv);
}
