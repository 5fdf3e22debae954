// mkpack morph: a morph recipe (.mph) to its morph file (.MDA) and, when it
// has weight tracks, its morph animation (.MA).
#pragma once

int morph_command(int argc, char** argv);
