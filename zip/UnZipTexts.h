// The fixed texts of the extraction component: exception messages, message boxes and
// dialog titles, exactly as the component shows them.
#pragma once

namespace unziptext {

inline constexpr const char* NotAValidZipFile = "Not a valid zip file!";
inline constexpr const char* IncompleteZipFile = "Incomplete Zip File";
inline constexpr const char* CanceledNewDisk = "User canceled loading new disk.";
// Raised as EUserCanceled when SetZipName's open-file dialog is canceled; the next text likewise
// when SetDestDir's folder dialog is.
inline constexpr const char* CanceledZipName = "User canceled setting zip file name.";
inline constexpr const char* CanceledDestDir = "User canceled Set Desination Directory";
// The "%d" marks where the requested index goes.
inline constexpr const char* IndexOutOfRange = "Index %d is out of range";
inline constexpr const char* PrematureEnd = "Premature end of file reached";
inline constexpr const char* Zip64NotSupported = "ZIP64 archives are not supported";
// The folder's path goes between this text and the next, so the message quotes it.
inline constexpr const char* CannotCreateFolderBefore = "Cannot create folder \"";
inline constexpr const char* CannotCreateFolderAfter = "\"";

// The disk number goes between this text and the next.
inline constexpr const char* InsertDiskBefore = "Please insert disk ";
inline constexpr const char* InsertDiskAfter = " of the multi-disk set.";
inline constexpr const char* InsertDiskCaption = "Confirm";

// The file name goes between this text and the next: "Replace existing file <name>?".
inline constexpr const char* ReplaceFileBefore = "Replace existing file ";
inline constexpr const char* ReplaceFileAfter = "?";
inline constexpr const char* ReplaceFileCaption = "File Exists Alert";

inline constexpr const char* UnknownMethod = "Unknown Compression Method";
inline constexpr const char* UnknownMethodCaption = "Zip Error";

inline constexpr const char* OpenZipTitle = "Open a Zip File";
// Pairs of a description and its pattern, all separated by "|".
inline constexpr const char* OpenZipFilter =
    "Zip Files (*.ZIP)|*.zip|SFX Files (*.EXE)|*.exe|Jar Files (*.JAR)|*.jar|All Files (*.*)|*.*";
// Where SetZipName's dialog starts when the folder of the given name does not exist.
inline constexpr const char* DefaultOpenFolder = "C:\\";

}  // namespace unziptext
