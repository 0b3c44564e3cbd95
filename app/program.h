// The program body: the program's own initialisation, the application and
// its main window, the event loop, and the finalisations in reverse order.
#pragma once

// Runs the program; its exit code. Fatal errors end the process with 1
// from wherever they happen, after the normal shutdown has run.
int ProgramMain(int argc, char** argv);
