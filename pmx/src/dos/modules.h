// modules.h - what other parts of pmx need from the module table.
#pragma once

#include <os2.h>
#include <string>

namespace pmx::dos {

// The module handle of the program itself (pib_hmte); its name is /proc/self/exe.
HMODULE executableModule();

// Full path of the running program, "" if the system does not say.
std::string executablePath();

} // namespace pmx::dos
