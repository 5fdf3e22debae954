// Host-name resolution for the few places that connect by name.
#pragma once

#include <cstddef>

namespace plat {

// The host's first IPv4 address in dotted form; false when it does not
// resolve (or the text does not fit).
bool resolve_ipv4(const char* host, char* dotted, size_t size);

} // namespace plat
