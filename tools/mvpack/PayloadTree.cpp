// The walk through the payload folder. Links to files are followed (the file is packed);
// links to folders are skipped, so that a loop cannot make the walk endless; devices, pipes
// and sockets are skipped with a warning.
#include "PayloadTree.h"

#include "PackErrors.h"
#include "StoredNames.h"
#include "platform/Files.h"
#include "platform/FolderTree.h"

#include <algorithm>
#include <map>

namespace {

// The folder itself when it exists, else its nearest existing parent (for a relative path
// without one, the current folder): the distribution folder will be made there.
std::string NearestExisting(std::string path) {
    while (platform::FileFactsOf(path).Kind == platform::FileKind::Missing) {
        const std::size_t separator = path.find_last_of("\\/");
        if (separator == std::string::npos) return ".";
        path = separator == 0 ? path.substr(0, 1) : path.substr(0, separator);
    }
    return path;
}

class PayloadWalk {
public:
    PayloadWalk(TPayloadTree& tree, const std::string& distFolder)
        : tree_(tree), distFolder_(distFolder), distPlace_(NearestExisting(distFolder)) {}

    void Folder(const std::string& path, const std::string& storedPrefix) {
        if (platform::IsSameFile(path, distPlace_))
            throw EBadInput(distFolder_ + ": the distribution folder lies inside the payload folder");
        std::vector<platform::TFolderEntry> entries;
        if (!platform::ReadFolder(path, entries)) throw EBadInput(path + ": cannot read this folder");
        std::sort(entries.begin(), entries.end(),
                  [](const platform::TFolderEntry& a, const platform::TFolderEntry& b) { return a.Name < b.Name; });
        std::map<std::string, std::string> seen;  // the names as Windows compares them, and their paths
        for (const platform::TFolderEntry& entry : entries) {
            const std::string entryPath = platform::PathInFolder(path, entry.Name);
            Entry(entryPath, storedPrefix + entry.Name, entry);
            const auto [earlier, isNew] = seen.emplace(NameAsWindowsCompares(entry.Name), entryPath);
            if (!isNew)
                throw EBadInput(earlier->second + " and " + entryPath +
                                ": the names differ only in letter case, and Windows would keep only one of them");
        }
    }

private:
    void Entry(const std::string& path, const std::string& storedName, const platform::TFolderEntry& entry) {
        // Checked before the system is asked: a name with a backslash would name another path.
        CheckName(path, storedName);
        if (entry.IsFolderLink) return Skip(path, "a link to a folder");
        TPayloadItem item;
        item.SourcePath = path;
        item.Facts = platform::FileFactsOf(path);
        switch (item.Facts.Kind) {
            case platform::FileKind::Missing: throw EBadInput(path + ": cannot be read (gone, or a link to nothing)");
            case platform::FileKind::Other: return Skip(path, "neither a file nor a folder");
            case platform::FileKind::Folder:
                if (!entry.IsFolder) return Skip(path, "a link to a folder");
                item.IsFolder = true;
                item.StoredName = storedName + "/";
                break;
            case platform::FileKind::File:
                item.StoredName = storedName;
                ++tree_.FileCount;
                tree_.FileBytes += item.Facts.Size;
                break;
        }
        CheckName(path, item.StoredName);
        const bool isFolder = item.IsFolder;
        tree_.Items.push_back(std::move(item));
        if (isFolder) Folder(path, storedName + "/");
    }

    static void CheckName(const std::string& path, const std::string& storedName) {
        const std::string problem = StoredNameProblem(storedName);
        if (!problem.empty()) throw EBadInput(path + ": cannot be stored in the archive: " + problem);
    }

    void Skip(const std::string& path, const std::string& why) {
        tree_.Skipped.push_back(path + ": skipped, " + why);
    }

    TPayloadTree& tree_;
    const std::string& distFolder_;
    const std::string distPlace_;
};

}  // namespace

TPayloadTree ScanPayload(const std::string& payloadFolder, const std::string& distFolder) {
    if (platform::FileFactsOf(payloadFolder).Kind != platform::FileKind::Folder)
        throw EBadInput(payloadFolder + ": no such folder");
    TPayloadTree tree;
    PayloadWalk(tree, distFolder).Folder(payloadFolder, "");
    return tree;
}

// Path order puts a folder's content right behind its entry: the folder is empty when no
// file follows before the first item outside it.
std::vector<const TPayloadItem*> EmptyFolders(const TPayloadTree& tree) {
    std::vector<const TPayloadItem*> empty;
    const std::vector<TPayloadItem>& items = tree.Items;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!items[i].IsFolder) continue;
        const std::string& folder = items[i].StoredName;
        bool holdsFile = false;
        for (std::size_t j = i + 1; j < items.size() && items[j].StoredName.starts_with(folder) && !holdsFile; ++j)
            holdsFile = !items[j].IsFolder;
        if (!holdsFile) empty.push_back(&items[i]);
    }
    return empty;
}
