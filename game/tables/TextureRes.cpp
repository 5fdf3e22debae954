#include "tables/TextureRes.h"

#include <cstdio>

TextureRes texture_res;
SetTRes set_t_res;

void SetTRes::open_as(const char* name)
{
    std::snprintf(name_, sizeof name_, "%s", name ? name : "");
}
