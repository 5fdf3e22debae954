// mkpack model <folder>: the demo models (a box, a flat plane, a two-bone
// skinned strip with its bone file). mkpack model <folder> <recipe>: the
// boxes a recipe lists (ModelWriter.cpp).
#pragma once

int model_command(int argc, char** argv);
