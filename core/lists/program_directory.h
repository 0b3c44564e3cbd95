// The folder the program was started from, with its trailing slash; packs
// and settings are found below it.
#pragma once

#include <string>
#include <string_view>

// Empty until SetProgramDirectory, emptied by ClearProgramDirectory.
extern std::u16string ProgramDirectory;

// The folder of argument 0 when it names one (holds a "/"), below the working
// folder when it is relative; a bare name was found through PATH, so then
// the folder of the running executable.
void SetProgramDirectory(std::u16string_view argument0);
void ClearProgramDirectory();

// The folder of the running executable with its trailing slash; empty when
// it cannot be had.
std::u16string ExecutableDirectory();
