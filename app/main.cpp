// Entry point of the game program.
#include "Entry.h"

int main(int argc, char** argv)
{
    return tavrin_entry(argc, argv);
}
