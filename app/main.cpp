// Entry point of the game program.
#include "Entry.h"

#include "win32/Path.h"

int main(int argc, char** argv)
{
    // The data lies beside the program: it runs from wherever it is started.
    plat::change_to_program_folder();
    return tavrin_entry(argc, argv);
}
