// Saving and loading an object through a file, for the targets that read
// saved images: an image is taken, written again and compared.
#pragma once

#include "ilib/File.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

// T is const or not: a unit saves through a non-const object.
template <class T> std::string saved(T& object, const std::string& path)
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

// Saves a loaded object and reads the save into a new one from make(), which
// it returns. A load cuts an array's capacity to what the bytes behind it in
// its file could fill, so an input's trailing bytes (or a list dropped on the
// way) may leave a first save whose capacity words the next load cuts: the
// saves keep their size, and from our second save on a load must give the
// same bytes back.
template <class T, class Make> auto read_back(T& object, const std::string& path, Make make)
{
    const std::string first = saved(object, path + ".1");
    auto back = make();
    if (!loaded(*back, path + ".1"))
        std::abort(); // our own save did not read again
    const std::string second = saved(*back, path + ".2");
    auto again = make();
    if (second.size() != first.size() || !loaded(*again, path + ".2") ||
        saved(*again, path + ".3") != second)
        std::abort();
    return back;
}

inline void must(bool ok)
{
    if (!ok)
        std::abort(); // a load took what it should have refused
}
