// Writes the committed benchmark floors and their start/goal pairs:
//   make_gridmaps <output folder>
#include "gridmaps/GridMaps.h"

#include <cstdio>

// Turns each committed recipe into a map file and a pairs file named after it.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_gridmaps <output folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    uint32_t seed = 1;
    for (const gridmaps::MapRecipe& recipe : gridmaps::committed_maps()) {
        // Each recipe takes two seeds, 1 and 2 for the first, 3 and 4 for the next, so inserting
        // or reordering recipes shifts the seeds of later ones.
        const gridmaps::Map map = recipe.make(recipe.size, seed++);
        gridmaps::write_map(map, folder + "/" + recipe.name + ".map");
        gridmaps::write_pairs(gridmaps::pick_pairs(map, 1000, seed++),
                              folder + "/" + recipe.name + ".pairs");
        std::printf("%s\n", recipe.name.c_str());
    }
    return 0;
}
