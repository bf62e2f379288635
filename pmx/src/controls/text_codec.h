// text_codec.h - control text (code page 850 bytes, as PM programs hold it) to and from the
// UTF-8 that X clients exchange through selections.
#pragma once

#include <string>

namespace pmx::controls {

// Code page 850 bytes as UTF-8.
std::string utf8FromPm(const std::string &pm);
// UTF-8 (or, where the bytes are not UTF-8, Latin-1) as code page 850 bytes; characters
// code page 850 does not have become '?'.
std::string pmFromUtf8(const std::string &utf8);

} // namespace pmx::controls
