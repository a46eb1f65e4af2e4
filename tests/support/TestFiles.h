// Files of the tests: where the shared test data and the fixtures made at build time lie,
// and whole-file reading and writing. Paths are spelt as the component spells them (UTF-8,
// backslashes); Native turns one into the path the standard library opens.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// By the path below the folder, e.g. TestDataPath("modern\\PKZ204EX.ZIP").
std::string TestDataPath(const std::string& relative);  // under MORVANE_TESTDATA
std::string FixturePath(const std::string& relative);   // under MORVANE_FIXTURES

std::filesystem::path Native(const std::string& path);

// Both raise std::runtime_error when the file cannot be read or written.
std::string ReadFileBytes(const std::string& path);
std::vector<uint8_t> ReadFileByteVector(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);

bool IsFile(const std::string& path);
bool IsFolder(const std::string& path);

}  // namespace testsupport
