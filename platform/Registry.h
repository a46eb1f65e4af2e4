// Registry access of the setup program. Keys are given with backslashes; a leading
// backslash is allowed (the key is always taken from the root). Windows only: on other
// systems there is no registry, so reads find nothing and writes fail.
//
// The installation run reads one machine setting and writes file types for the whole
// machine, under HKEY_LOCAL_MACHINE\Software\Classes (which HKEY_CLASSES_ROOT shows every
// user), the way an ini file is written: the key path is the section, the value
// name the identifier (empty for the key's default value), every value a string (REG_SZ).
// It also registers the installation in the system's list of installed programs, which the
// uninstaller reads and clears again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

// A text value under HKEY_LOCAL_MACHINE, opened for reading only; absent when the key or
// the value is missing or is not text.
std::optional<std::string> ReadMachineText(const std::string& key, const std::string& valueName);

// How one write of a file type went. The two failures mean different things to a
// caller writing several values: a key that cannot be had says nothing about the next key,
// a value that cannot be set on an open key means the writes are not getting through.
enum class RegistryWrite {
    Written,
    KeyUnavailable,  // the key could neither be opened nor created (nothing was written)
    ValueNotSet,     // the key was opened with full access, the value was refused
};

// The machine's file types: keys below HKEY_LOCAL_MACHINE\Software\Classes, not the running
// user's view of HKEY_CLASSES_ROOT (where an administrator's own keys would serve only them).
inline constexpr const char* MachineClassesKey = "Software\\Classes";
// Creates the key (with its missing parents) when needed, opens it with full access and
// sets the string value; an empty valueName names the key's default value.
RegistryWrite WriteMachineClassesText(const std::string& key, const std::string& valueName, const std::string& text);
// The key's default value as text; absent when the key or the value is missing or not text.
std::optional<std::string> ReadMachineClassesText(const std::string& key);
// Deletes the key with all its subkeys and values; false when it was not there or stays.
// An empty key names no key (the hive itself is never cleared).
bool DeleteMachineClassesKey(const std::string& key);

// The list of installed programs: the subkeys of the Uninstall key below
// HKEY_LOCAL_MACHINE, in the view of a 32-bit program (on 64-bit Windows the WOW6432Node
// branch, where the system looks for the entries of 32-bit programs). A subkey is one entry.
inline constexpr const char* UninstallListKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// One value of an entry: a text (REG_SZ) or a number (REG_DWORD).
struct TEntryValue {
    std::string Name;
    std::variant<std::string, std::uint32_t> Data;
};

// Creates the entry when needed and sets the values (others the entry holds stay). False when
// the entry cannot be had or a value is refused.
bool WriteUninstallEntry(const std::string& entry, const std::vector<TEntryValue>& values);
// The names of all entries; empty when the list cannot be read.
std::vector<std::string> UninstallEntryNames();
// A text value of an entry; absent when the entry or the value is missing or not text.
std::optional<std::string> ReadUninstallEntryText(const std::string& entry, const std::string& valueName);
// A number value of an entry; absent when the entry or the value is missing or no REG_DWORD.
std::optional<std::uint32_t> ReadUninstallEntryNumber(const std::string& entry, const std::string& valueName);
// Deletes the entry with all it holds; false when it was not there or stays. An empty name
// names no entry (the list itself is never cleared).
bool DeleteUninstallEntry(const std::string& entry);

// What undoing a run's registry writes needs beyond the writes themselves.

// Whether the key is there below the machine's file types (with or without a default value).
bool MachineClassesKeyExists(const std::string& key);
// Deletes one value of a key below the machine's file types (empty valueName: the default value);
// true when it is gone afterwards.
bool DeleteMachineClassesValue(const std::string& key, const std::string& valueName);
// Deletes one value of an entry in the list of installed programs; true when it is gone.
bool DeleteUninstallEntryValue(const std::string& entry, const std::string& valueName);

// Text values of one key below HKEY_LOCAL_MACHINE\SOFTWARE, in the 32-bit view, where only
// administrators write: a small machine-wide list of names with texts.
bool WriteMachineListValue(const std::string& key, const std::string& valueName, const std::string& text);
// The key's text values as name and text, in the system's order; empty without the key.
std::vector<std::pair<std::string, std::string>> MachineListValues(const std::string& key);
// Deletes the value, and the key when that leaves it empty; true when the value is gone.
bool DeleteMachineListValue(const std::string& key, const std::string& valueName);

}  // namespace platform
