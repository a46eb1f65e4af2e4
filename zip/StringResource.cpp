// Lookup in the message tables of the program's own file. The walk over a table's records
// stays inside the resource's bytes, so a damaged table yields empty texts, never a read
// past its end. Components on several threads share the loaded tables: a lock guards them.
#include "zip/StringResource.h"

#include "platform/Exceptions.h"
#include "platform/Resource.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace {

constexpr size_t kRecordHeaderSize = 3;  // number (2 bytes) and length (1 byte)

struct CaseInsensitiveLess {
    static char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
    bool operator()(const std::string& a, const std::string& b) const {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [](char x, char y) { return Lower(x) < Lower(y); });
    }
};

// The loaded tables, one per name, for the life of the program, and their lock.
struct LoadedTables {
    std::mutex lock;
    std::map<std::string, TS_StringResource, CaseInsensitiveLess> byName;
};

LoadedTables& Tables() {
    static LoadedTables tables;
    return tables;
}

}  // namespace

TS_StringResource::TS_StringResource(const std::string& tableName)
    : data_(platform::FindProgramResource(kStringTableResourceType, tableName)) {
    if (data_.empty()) throw Exception("No such string resource: " + tableName);
}

std::string TS_StringResource::Text(int16_t number) const {
    size_t at = 0;
    while (at + kRecordHeaderSize <= data_.size()) {
        const auto recordNumber = static_cast<int16_t>(data_[at] | data_[at + 1] << 8);
        const size_t length = data_[at + 2];
        if (recordNumber == 0) break;
        const size_t textStart = at + kRecordHeaderSize;
        if (textStart + length > data_.size()) break;
        if (recordNumber == number) {
            return std::string(reinterpret_cast<const char*>(data_.data() + textStart), length);
        }
        at = textStart + length;
    }
    return {};
}

std::string LoadResourceString(const std::string& tableName, int16_t number) {
    LoadedTables& tables = Tables();
    std::lock_guard<std::mutex> guard(tables.lock);
    auto found = tables.byName.find(tableName);
    if (found == tables.byName.end())
        found = tables.byName.emplace(tableName, TS_StringResource(tableName)).first;
    return found->second.Text(number);
}

std::string FormatResourceString(const std::string& tableName, int16_t number, int value) {
    std::string text = LoadResourceString(tableName, number);
    const size_t placeholder = text.find("%d");
    if (placeholder != std::string::npos) text.replace(placeholder, 2, std::to_string(value));
    return text;
}
