// mkpack bmp: a grid of '#' (white) and '.' (black) cells to an uncompressed
// 24-bit bitmap, its first text line the picture's top row. Footprints are
// drawn this way: white marks the ground a building stands on.
#pragma once

int bmp_command(int argc, char** argv);
