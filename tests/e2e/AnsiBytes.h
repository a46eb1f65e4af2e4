// The tests' own table of ANSI bytes, apart from the program's conversions, for the texts
// the setup program reads and writes in the system's code page (setup.ini, the uninstall
// log): code page 1252 holds the Latin-1 letters at their code points, code page 1251 the
// Russian alphabet. A character outside the table fails the test that asked for it.
#pragma once

#include <string>

namespace e2e {

inline constexpr int WesternCodePage = 1252;
inline constexpr int CyrillicCodePage = 1251;

// The ANSI code page of the system the test runs on, told by how the platform spells a
// Cyrillic letter in it: 1251 on a Russian system, else 1252.
int SystemAnsiCodePage();

// UTF-8 text as bytes of the code page, and back.
std::string ToAnsiBytes(const std::string& utf8, int codePage);
std::string FromAnsiBytes(const std::string& bytes, int codePage);

}  // namespace e2e
