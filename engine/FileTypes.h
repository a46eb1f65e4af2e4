// File associations of an installation run: each active file type of the profile gets its
// extension key, its type key with a description, its icon and its Open command below
// HKEY_LOCAL_MACHINE\Software\Classes, for every user of the machine (HKEY_CLASSES_ROOT
// shows them all), so that the shell shows the product's icon and opens the files with the
// product's program. Nothing here raises or reports: a registry that refuses the writes
// leaves the installation as it is.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Registry.h"
#include "profile/Profile.h"

// One write of a file type: the default value of a key below the machine's classes.
struct TFileTypeValue {
    std::string Key;
    std::string Value;
};

// The six writes of one entry, in the order they are made: ".ext" names the type "ext";
// the type's description, its icon "Folder\Program,IconIndex", the verb "Open" on Shell and
// Shell\Open, and the command "\"Folder\Program\" \"%1\"".
std::vector<TFileTypeValue> FileTypeValues(const TFileExt& type);

// Writes one default value below the machine's classes.
using MachineClassesWriter = std::function<platform::RegistryWrite(const std::string& key, const std::string& value)>;

// Makes the six writes in the registry. A key that cannot be had skips that write only; a
// value that is refused ends the entry.
void RegisterFileType(const TFileExt& type);
// The same through another writer (the tests' stand-in for the registry).
void RegisterFileType(const TFileExt& type, const MachineClassesWriter& write);

// Registers each active FileTypes entry, in profile order.
void RegisterFileTypes(const TProductProfile& profile);
