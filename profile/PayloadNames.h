// Names the setup program derives from its own path: its folder, the payload parts beside
// it and the override file. Paths use backslashes; a drive root folder is a bare drive (C:).
#pragma once

#include <string>
#include <string_view>

inline constexpr std::string_view PayloadExtension = ".dat";
inline constexpr std::string_view OverrideExtension = ".ini";

// The folder part of a full path without a closing backslash: C:\dist\setup.exe gives
// C:\dist and C:\setup.exe gives C:.
std::string SourceDirOf(std::string_view programPath);
// The file name without its folder.
std::string FileNameOf(std::string_view path);
// The extension (from the last dot of the file name) replaced; a name without one gets it
// appended.
std::string ChangeFileExtension(std::string_view path, std::string_view extension);

// Empty for the first part, the part number in decimal from the second on (setup.dat, setup.dat2...).
std::string PartSuffix(int partNumber);
// The program's file name with ".dat" for its extension: the base name of the payload parts.
std::string ArchiveNameFor(std::string_view programPath);
// SourceDir, a backslash, ArchiveName and the part's suffix.
std::string PayloadPartPath(std::string_view sourceDir, std::string_view archiveName, int partNumber);
// The program's own path with ".ini" for its extension.
std::string OverrideFilePathFor(std::string_view programPath);
