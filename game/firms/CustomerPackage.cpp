/*
 * Writes and reads a customer's copy of a package as a fixed header followed by its units. The
 * header's units word only tells whether units follow, and load refuses an image where that word
 * and the count disagree.
 */
#include "firms/CustomerPackage.h"

#include "firms/SavedImage.h"

#include "ilib/File.h"

#include <utility>

namespace {

constexpr int32_t max_units = 1000; // as many as a package has entries

#pragma pack(push, 1)
struct CustomerPackageImage
{
    int16_t package;
    int16_t count;
    uint32_t units; // 1 when the units follow
};
#pragma pack(pop)
static_assert(sizeof(CustomerPackageImage) == 8, "a customer's package is 8 bytes");

} // namespace

int CustomerPackage::save(File& file) const
{
    // An empty copy is the header alone, with count 0 and units 0.
    const CustomerPackageImage image{package, count(), units.empty() ? 0u : 1u};
    if (!file.write(&image, sizeof image))
        return 0;
    return units.empty() || file.write(units.data(), units.size() * sizeof(int16_t)) ? 1 : 0;
}

int CustomerPackage::load(File& file)
{
    constexpr const char* what = "customer package";
    CustomerPackageImage image{};
    if (!saved_image::read(file, &image, sizeof image, what) ||
        !saved_image::check(image.count, 0, max_units, what, "count") ||
        !saved_image::check(image.units, image.count > 0 ? 1 : 0, image.count > 0 ? 1 : 0, what,
                            "units"))
        return 0;
    // The units go into a local vector first; the members change only after the last read has
    // succeeded, so a short file leaves them whole.
    std::vector<int16_t> read(static_cast<size_t>(image.count));
    if (!read.empty() && !saved_image::read(file, read.data(), read.size() * sizeof(int16_t), what))
        return 0;
    package = image.package;
    units = std::move(read);
    return 1;
}
