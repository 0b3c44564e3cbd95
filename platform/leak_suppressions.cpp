// Leaks of the system libraries under SDL that LeakSanitizer would report
// at exit: D-Bus keeps its shared connection's buffers for the process's
// life, and the SDL we build on has no way to shut it down. Only libraries
// outside this tree are named here, and a suppressed leak is not listed at
// exit, so a clean run prints nothing. The program and every test program
// link this file; nothing calls it, the sanitizer runtime looks it up.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
extern "C" const char* __lsan_default_options();
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
