// Entry point of the game program.
#include "Entry.h"
#include "Services.h"

int main(int argc, char** argv)
{
    // Every system that start-up reaches is connected before it runs.
    install_services();
    return tavrin_entry(argc, argv);
}
