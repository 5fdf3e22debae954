// The cache build: the game's own tables read from their sources and
// written to their binary caches, a whole level at a time, so that links
// between tables resolve as they do in the game. Only the build tool and
// the tests run it; the game reads the caches.
#pragma once

#include <vector>

class ObjectRes;

// Opens every table of the level (parents register their sub-tables),
// reads every table and the extra ones from their sources, runs both link
// passes over all of them, sorts their indexes and writes every cache; a
// table without records gets the empty form the reader accepts. The
// tables stay loaded. Returns the number of caches written; a source
// error ends the program.
int build_level_caches(int level, const std::vector<ObjectRes*>& extra = {});

// Makes the folders of a file's path that are not there yet.
void make_folders_for(const char* path);
