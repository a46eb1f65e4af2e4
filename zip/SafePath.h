// Where an archive entry may land: the destination folder built from a stored folder, and
// the test of a stored file name. Whatever an archive holds, the results lie inside the
// destination folder: stored folders lose drive prefixes, leading and doubled backslashes,
// ".." and every other component made only of dots (and spaces), and components with a colon (a drive or
// an NTFS stream); a file name made only of dots is refused. Extraction and the setup's own
// placement of staged files both go through here, so they agree on every path.
#pragma once

#include <string>
#include <string_view>

namespace safepath {

// The components of a stored folder that name a folder below the destination, joined by
// backslashes with one trailing backslash; empty when none is left.
std::string CleanRelativeFolder(std::string_view storedFolder);

// The folder (ending with a backslash) that an entry stored in storedFolder goes to. With
// recreateDirs off every entry lands directly in destDir. rootDir, when it starts the stored
// folder (letter case aside), is dropped from it.
std::string DestinationFolder(const std::string& destDir, const std::string& rootDir,
                              const std::string& storedFolder, bool recreateDirs);

// False for a name that would not create a file of its own inside its folder: one made
// only of dots (".", ".."), or holding a backslash, a slash or a colon.
bool IsSafeFileName(std::string_view fileName);

// Whether a symbolic link whose folder lies folderDepth levels below the destination, with
// this target, leads to a place inside the destination, also when the target goes through
// other such links: the target is relative and not empty, and it may climb ("..") only
// before it descends, and no higher than the destination. Slashes and backslashes both
// separate components here, "." and empty components count for nothing.
bool LinkTargetStaysInside(int folderDepth, std::string_view target);

}  // namespace safepath
