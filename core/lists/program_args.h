// The command line, kept from main for later lookups.
#pragma once

#include <cstdint>
#include <string>

// Called once at the top of main; the arguments are copied.
void InitProgramArguments(int argc, const char* const* argv);

int32_t Utf16ParamCount();
// Argument index (0 = the program's own path) converted from the system's
// 8-bit encoding; empty when there is no such argument.
std::u16string Utf16ParamStr(int32_t index);
