// Registry access of the setup program. Keys are given with backslashes; a leading
// backslash is allowed (the key is always taken from the root). Windows only: on other
// systems there is no registry, so reads find nothing and writes fail.
//
// The installation run reads one machine setting and writes file types under
// HKEY_CLASSES_ROOT the way an ini file is written: the key path is the section, the value
// name the identifier (empty for the key's default value), every value a string (REG_SZ).
#pragma once

#include <optional>
#include <string>

namespace platform {

// A text value under HKEY_LOCAL_MACHINE, opened for reading only; absent when the key or
// the value is missing or is not text.
std::optional<std::string> ReadMachineText(const std::string& key, const std::string& valueName);

// How one write under HKEY_CLASSES_ROOT went. The two failures mean different things to a
// caller writing several values: a key that cannot be had says nothing about the next key,
// a value that cannot be set on an open key means the writes are not getting through.
enum class RegistryWrite {
    Written,
    KeyUnavailable,  // the key could neither be opened nor created (nothing was written)
    ValueNotSet,     // the key was opened with full access, the value was refused
};

// Creates the key (with its missing parents) when needed, opens it with full access and
// sets the string value; an empty valueName names the key's default value.
RegistryWrite WriteClassesRootText(const std::string& key, const std::string& valueName, const std::string& text);
// The key's default value as text; absent when the key or the value is missing or not text.
std::optional<std::string> ReadClassesRootText(const std::string& key);
// Deletes the key with all its subkeys and values; false when it was not there or stays.
// An empty key names no key (the hive itself is never cleared).
bool DeleteClassesRootKey(const std::string& key);

}  // namespace platform
