/*
 * Holds the one hook pointer that all seams share.
 */
#include "en/SeamTrace.h"

SeamTraceHook seam_trace_hook = nullptr;
