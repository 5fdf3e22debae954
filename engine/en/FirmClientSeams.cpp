/*
 * Starts set_host at an empty function, so early calls do nothing.
 */
#include "en/FirmClientSeams.h"

namespace {

void no_set_host(const char*) {}

} // namespace

FirmClientHooks firm_client_hooks = {no_set_host};
