// The Mesa drivers keep allocations until the process ends.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libLLVM\nleak:swrast_dri\nleak:libgallium\nleak:libEGL_mesa\nleak:libGLX_mesa\n"
           "leak:libglapi\nleak:libdrm\nleak:libxcb\nleak:libX11\nleak:libEGL\n";
}
