// TSortedZip: the archive directory as a sorted list of TZipHeaderInfo, in one of the orders
// of TZipSortMode. ByNone is the order of the data in the archive (part, then offset); the
// other modes give the views that callers number entries through.
#pragma once

#include "zip/ObjectList.h"
#include "zip/ZipHeaderInfo.h"

enum TZipSortMode {
    ByNone,
    ByName,
    ByFileName,
    ByDirectoryName,
    ByDate,
    ByCompressedSize,
    ByUnCompressedSize,
    ByRate
};

// Compares names as the directory orders them: ASCII letters without regard to case, every
// other byte by its code.
int CompareText(const std::string& a, const std::string& b);

class TSortedZip : public TSortedObjectList {
public:
    TSortedZip(TDuplicates duplicates, bool ownsObjects, TZipSortMode mode = ByNone)
        : TSortedObjectList(duplicates, ownsObjects), SortMode(mode) {}

    TZipSortMode SortMode;

    // a is the item already in the list, b the one being placed.
    int Compare(const TObject* a, const TObject* b) const override;
    TZipHeaderInfo& Item(int index) const { return static_cast<TZipHeaderInfo&>(*Get(index)); }
};
