// mkpack model <folder>: the demo models (a box, a flat plane, a two-bone
// skinned strip with its bone file). mkpack model <folder> <recipe>
// [<texture folder>]: the boxes a recipe lists, and its textures (lines
// "texture NAME WIDTH HEIGHT R G B R2 G2 B2 [ALPHA]", a two-colour checker,
// opaque or of that alpha) into the texture folder (ModelWriter.cpp).
#pragma once

int model_command(int argc, char** argv);
