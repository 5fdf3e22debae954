// A customer's copy of a bought package: the package's number in the firm's
// list and the units left of each of its entries, used up during the stay.
//
// The saved image is 8 bytes (number, count, a word for the units), then
// the units.
#pragma once

#include <cstdint>
#include <vector>

class File;

struct CustomerPackage
{
    int16_t package = 0;
    std::vector<int16_t> units; // one per entry when bought

    int16_t count() const { return static_cast<int16_t>(units.size()); }
    int save(File& file) const;
    // A refused image (a count out of range) leaves the copy as it was.
    int load(File& file);
};
