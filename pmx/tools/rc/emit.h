// emit.h - writing the C++ source file with the resource tables.
#pragma once

#include "model.h"

#include <string>

namespace pmxrc {

// The generated file: constant tables in the layout of pmx_resources.h, the
// extern "C" table `symbol` (which the build uses to pull the file out of a
// static library), and an object that registers the table with pmx while the
// module initialises and unregisters it when the module goes away.
std::string emitCpp(const Resources &res, const std::string &symbol, const std::string &rcPath);

} // namespace pmxrc
