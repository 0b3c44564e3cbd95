// Leaks of the system libraries under SDL that LeakSanitizer would report
// at exit: D-Bus keeps its shared connection's buffers for the process's
// life. Only libraries outside this tree are named here.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
