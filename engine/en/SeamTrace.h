// Lets tests watch the calls that pass through the seams to the systems
// that are not built yet: each seam names itself to the trace hook, which
// is null (no trace) outside tests.
#pragma once

using SeamTraceHook = void (*)(const char* call);

extern SeamTraceHook seam_trace_hook;

inline void seam_trace(const char* call)
{
    if (seam_trace_hook)
        seam_trace_hook(call);
}
