// File associations without the registry: the six values of one entry, in their order, and
// what a registry that refuses some writes does to the rest of the entry.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/FileTypes.h"

namespace {

using platform::RegistryWrite;

// Builds an entry from the extension, folder, program, description and icon index, in that order,
// as the expected values show.
TFileExt GroupFileType(int iconIndex) {
    return {"qlgroup", "C:\\ZI4Morvane", "RA4Rizav.exe", "Group file for RA4Rizav", iconIndex};
}

// Turns the values into (Key, Value) pairs so that the whole list, order included, is compared in
// one EXPECT_EQ.
std::vector<std::pair<std::string, std::string>> AsPairs(const std::vector<TFileTypeValue>& values) {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const TFileTypeValue& value : values) pairs.emplace_back(value.Key, value.Value);
    return pairs;
}

// The extension key names the type, the type key holds the description, DefaultIcon holds the path
// with ",index", both Shell keys hold "Open", and the command quotes the program and "%1".
TEST(FileTypeValues, SixDefaultValuesInTheirOrder) {
    const std::vector<std::pair<std::string, std::string>> expected = {
        {".qlgroup", "qlgroup"},
        {"qlgroup", "Group file for RA4Rizav"},
        {"qlgroup\\DefaultIcon", "C:\\ZI4Morvane\\RA4Rizav.exe,1"},
        {"qlgroup\\Shell", "Open"},
        {"qlgroup\\Shell\\Open", "Open"},
        {"qlgroup\\Shell\\Open\\command", "\"C:\\ZI4Morvane\\RA4Rizav.exe\" \"%1\""},
    };
    EXPECT_EQ(AsPairs(FileTypeValues(GroupFileType(1))), expected);
}

// The icon index is the third value in decimal: 12 gives ",12".
TEST(FileTypeValues, IconIndexInDecimal) {
    EXPECT_EQ(FileTypeValues(GroupFileType(0))[2].Value, "C:\\ZI4Morvane\\RA4Rizav.exe,0");
    EXPECT_EQ(FileTypeValues(GroupFileType(12))[2].Value, "C:\\ZI4Morvane\\RA4Rizav.exe,12");
}

// A registry whose answers per key the case scripts (a key not named is written), and which
// records the keys it was asked for.
struct ScriptedRegistry {
    std::map<std::string, RegistryWrite> answers;
    std::vector<std::string> asked;

    // Records every key asked for. A key the case does not script answers Written.
    RegistryWrite Write(const std::string& key, const std::string&) {
        asked.push_back(key);
        const auto answer = answers.find(key);
        return answer == answers.end() ? RegistryWrite::Written : answer->second;
    }
};

struct RefusalCase {
    const char* description;
    std::map<std::string, RegistryWrite> answers;
    std::vector<std::string> asked;
};

// KeyUnavailable skips that one write and the entry goes on, so all six keys are asked.
// ValueNotSet stops the entry: a refused icon value ends it after three keys. An unavailable
// "qlgroup" followed by a refused "qlgroup\\Shell" ends it after four.
TEST(RegisterFileType, AKeyThatCannotBeHadSkipsOneWriteARefusedValueEndsTheEntry) {
    const std::vector<std::string> all = {".qlgroup", "qlgroup", "qlgroup\\DefaultIcon", "qlgroup\\Shell",
                                          "qlgroup\\Shell\\Open", "qlgroup\\Shell\\Open\\command"};
    const std::vector<RefusalCase> cases = {
        {"everything written", {}, all},
        {"extension key unavailable", {{".qlgroup", RegistryWrite::KeyUnavailable}}, all},
        {"every key unavailable",
         {{".qlgroup", RegistryWrite::KeyUnavailable}, {"qlgroup", RegistryWrite::KeyUnavailable},
          {"qlgroup\\Shell", RegistryWrite::KeyUnavailable}},
         all},
        {"first value refused", {{".qlgroup", RegistryWrite::ValueNotSet}}, {".qlgroup"}},
        {"icon value refused",
         {{"qlgroup\\DefaultIcon", RegistryWrite::ValueNotSet}},
         {".qlgroup", "qlgroup", "qlgroup\\DefaultIcon"}},
        {"key unavailable, then a value refused",
         {{"qlgroup", RegistryWrite::KeyUnavailable}, {"qlgroup\\Shell", RegistryWrite::ValueNotSet}},
         {".qlgroup", "qlgroup", "qlgroup\\DefaultIcon", "qlgroup\\Shell"}},
    };
    for (const RefusalCase& c : cases) {
        // A fresh registry for each case, so asked holds this case's keys only.
        ScriptedRegistry registry{c.answers, {}};
        RegisterFileType(GroupFileType(1),
                         [&](const std::string& key, const std::string& value) { return registry.Write(key, value); });
        EXPECT_EQ(registry.asked, c.asked) << c.description;
    }
}

}  // namespace
