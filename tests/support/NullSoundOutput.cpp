// Linked into the test programs that open the sound device: OpenAL Soft
// mixes into its null output, so no sound card is needed. Set before any
// test runs; a value given from outside is kept.
#include <cstdlib>

namespace {
const bool null_output = (::setenv("ALSOFT_DRIVERS", "null", 0), true);
} // namespace
