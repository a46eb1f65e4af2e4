// Symbolic links for an extraction: whether a path is one (so that a new file replaces it
// instead of being written through it), and a link put in the place of a file. Paths are
// UTF-8 with backslashes; nothing raises.
#pragma once

#include <string>

namespace platform {

// The path itself is a symbolic link (to a file, a folder or nothing); folders are not.
bool IsSymbolicLink(const std::string& path);
// Puts a symbolic link to target (used as given) in the place of the file at path, in one
// step. False, and the file as it was, when the system cannot make the link. Windows gives
// symbolic links only to privileged users: there this never makes one.
bool ReplaceWithSymbolicLink(const std::string& path, const std::string& target);

}  // namespace platform
