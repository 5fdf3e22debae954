// mkpack anim: an animation recipe (.anm) to its bone file (.AM3) and its
// source file (.AM2).
#pragma once

int anim_command(int argc, char** argv);
