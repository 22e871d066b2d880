// Sanitizer settings compiled into the test binaries, so that no environment is needed to run them.

// Leaks inside system libraries that the toolkit loads; none of them is ours to fix.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n"
           "leak:libfontconfig.so\n"
           // On Wayland: the toolkit leaves some of the compositor's objects to the process's end, and
           // the graphics driver its display's set-up (seen only with full stacks, the driver being
           // unloaded by then).
           "leak:libwayland-client.so\n"
           "leak:libEGL_mesa.so\n";
}

extern "C" const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}
