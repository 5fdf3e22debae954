// The saved images of the firms' records: each is read whole and checked
// before the object takes it, so a refused image leaves the object as it
// was. A refusal keeps the name of the image and of the value that failed
// the check, for the reader that loads many of them to report.
#pragma once

#include <cstdint>

class Dynarr;
class File;

namespace saved_image {

// The name of the last refused image and its reason; empty when none was.
const char* last_refusal();
void clear_refusal();
// Notes the refusal; false.
bool refuse(const char* image, const char* reason);
// n bytes in the file's mode; a short read is refused as the image.
bool read(File& file, void* buffer, int32_t n, const char* image);
// True when v lies in lo..hi; else a refusal of the image for that value.
bool check(int64_t v, int64_t lo, int64_t hi, const char* image, const char* value);
// A list saved as a read gives it back: its current element the first
// (none when empty), whatever the last change left current.
int save_list(File& file, Dynarr& list);
// A saved Dynarr of elements of the given size, of at most limit entries
// (0: any); a list of another element size is refused.
bool read_list(File& file, Dynarr& list, uint32_t element_size, int32_t limit, const char* image);

} // namespace saved_image
