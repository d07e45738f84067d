// The first look at a state file: one pass over the JSON text that builds
// nothing and stops at the first thing that exceeds what a state file can
// hold (nesting, fields of an object, elements of an array, a key given
// twice), so that any text is refused in time linear in its size and the
// full reading only ever sees a document of a state file's dimensions.
#pragma once

#include <string>
#include <string_view>

namespace files {

// An empty string, or the first problem (without the file's name), already
// in the words of the loader's messages.
std::string checkStateFileShape(std::string_view text);

} // namespace files
