// mkpack bmp: a grid of '#' (white) and '.' (black) cells to an uncompressed
// 24-bit bitmap, its first text line the picture's top row. Footprints are
// drawn this way: white marks the ground a building stands on.
#pragma once

int bmp_command(int argc, char** argv);

// mkpack bitmap: a grid of floor cell letters to the floor's 24-bit bitmap,
// its first text line the picture's top row (the grid's last row): '.'
// open floor, '#' wall, ' ' void, 'r' obstacle, 'm' kept clear, 'y' ledge,
// '0'..'7' window styles. Each row stands between two '|'.
int bitmap_command(int argc, char** argv);
