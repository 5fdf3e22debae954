// Saving and loading an object through a file, for the targets that read
// saved images: an image is taken, written again and compared.
#pragma once

#include "ilib/File.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

template <class T> std::string saved(const T& object, const std::string& path)
{
    {
        File f;
        f.create(path.c_str(), 0, 1);
        if (!object.save(f))
            std::abort();
    }
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

template <class T> bool loaded(T& object, const std::string& path)
{
    File f;
    f.open(path.c_str(), 0, 1);
    return object.load(f) != 0;
}

inline void must(bool ok)
{
    if (!ok)
        std::abort(); // a load took what it should have refused
}
