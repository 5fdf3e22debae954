// mkpack world: a world map from its recipe (data/world/*.world), written
// into a staging folder for pakkor:
//   <out>/<WORLD>/       <WORLD>.WOR, .PFD (an empty mesh), .DAY
//   <out>/<SECTOR>/      <SECTOR>.STG, .GRI, .PFD, .PLA, .ROA for each sector
//   <out>/lights/        common.lgt/.sca and special.lgt/.sca when the recipe has sets
//   <out>/textures/      <name>.tga for each ground texture recipe
//   <out>/sky/           <name>.tga for each sky texture recipe
// Texts are CR LF; every line a reader takes trimmed ends with ";".
//
// Recipe lines (distances in the map's file units unless told; # comments):
//   world NAME W H                      size in blocks of 4096 world units
//   day SET START LENGTH SKY            one period of the day cycle
//   sector NAME CX CY WIDTH DEPTH HEADING   centre and size (x 32 in the world), degrees
//   grid SECTOR ROWS COLUMNS BLOCK REPEAT TEXTURE SCENE   a flat grid, every cell ground
//   scenesector SECTOR NAME MINX MAXX MINY MAXY           sector coordinates
//   mesh SECTOR                         its walk mesh: the sector's square, two triangles
//   place SECTOR NAME KIND X Y WIDTH DEPTH                world units, centred at X, Y
//   roadnode SECTOR X Y RADIUS SPAWN    a road graph node at height 0, world units; SPAWN
//                                       0 none, 1 walkers, 2 cars
//   roadlink SECTOR A B PHASE CROSSING PHASES  a link between the sector's nodes A and B
//                                       (from 1): its signal phase (99 none), its crossing
//                                       id (0 none) and the crossing's phase count
//   light FILE SET KIND R G B A HEADING PITCH             FILE common or special
//   texture NAME WIDTH HEIGHT R G B R2 G2 B2              a two-colour checker of 8-pixel squares
//   skytexture NAME WIDTH HEIGHT R G B R2 G2 B2           a gradient, R G B at the top
#pragma once

int world_command(int argc, char** argv);
