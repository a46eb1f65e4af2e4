// The balancing: each file with the folder entries in front of it forms a unit; the units
// are cut into partCount runs, each cut placed at whichever unit boundary lies nearest to
// its share of the total, yet leaving at least one unit for every part.
#include "PartPlan.h"

#include "PackErrors.h"

#include <cstdint>
#include <string>

namespace {

using Unit = std::vector<std::size_t>;

std::vector<Unit> UnitsOf(const std::vector<TSpooledEntry>& entries) {
    std::vector<Unit> units;
    Unit pending;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        pending.push_back(i);
        if (!entries[i].IsFolder) {
            units.push_back(std::move(pending));
            pending.clear();
        }
    }
    if (!pending.empty() && !units.empty()) {  // trailing folders: in front of the last file
        Unit& last = units.back();
        last.insert(last.end() - 1, pending.begin(), pending.end());
    }
    return units;
}

uint64_t SizeOf(const Unit& unit, const std::vector<TSpooledEntry>& entries) {
    uint64_t size = 0;
    for (const std::size_t i : unit) size += entries[i].RecordSize;
    return size;
}

// cuts[k]: the number of units in parts 0 to k; the last cut takes every unit.
std::vector<std::size_t> CutPositions(const std::vector<uint64_t>& prefix, int partCount) {
    const std::size_t unitCount = prefix.size() - 1;
    const uint64_t total = prefix.back();
    std::vector<std::size_t> cuts;
    std::size_t previous = 0;
    for (int k = 1; k < partCount; ++k) {
        const double target = static_cast<double>(total) * k / partCount;
        std::size_t cut = previous + 1;
        while (cut < unitCount && static_cast<double>(prefix[cut]) < target) ++cut;
        if (cut > previous + 1 && target - static_cast<double>(prefix[cut - 1]) < static_cast<double>(prefix[cut]) - target)
            --cut;
        cut = std::min(cut, unitCount - static_cast<std::size_t>(partCount - k));
        cut = std::max(cut, previous + 1);
        cuts.push_back(cut);
        previous = cut;
    }
    cuts.push_back(unitCount);
    return cuts;
}

}  // namespace

void RequireEnoughFiles(int fileCount, int partCount) {
    if (fileCount < partCount)
        throw EBadInput("the payload holds " + std::to_string(fileCount) + " file(s), fewer than the " +
                        std::to_string(partCount) + " payload part(s) that this build's setup program reads");
}

std::vector<std::vector<std::size_t>> PlanParts(const std::vector<TSpooledEntry>& entries, int partCount) {
    const std::vector<Unit> units = UnitsOf(entries);
    RequireEnoughFiles(static_cast<int>(units.size()), partCount);
    std::vector<uint64_t> prefix{0};
    for (const Unit& unit : units) prefix.push_back(prefix.back() + SizeOf(unit, entries));
    std::vector<std::vector<std::size_t>> parts;
    std::size_t first = 0;
    for (const std::size_t cut : CutPositions(prefix, partCount)) {
        std::vector<std::size_t> part;
        for (std::size_t u = first; u < cut; ++u) part.insert(part.end(), units[u].begin(), units[u].end());
        parts.push_back(std::move(part));
        first = cut;
    }
    return parts;
}
