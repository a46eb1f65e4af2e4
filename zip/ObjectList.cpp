// The object containers: storage, growth in steps of 4, 8 and 16,
// ownership of the items, and the binary-search placement of the sorted list.
#include "zip/ObjectList.h"

namespace {

const char* const ListIndexError = "List Index Error";
const char* const DuplicateObjectIndex = "Duplicate Object index";
const char* const CannotPutSorted = "Cannot <Put> an Object in a sorted list!";

int GrowthStep(int capacity) {
    if (capacity <= 4) return 4;
    if (capacity <= 8) return 8;
    return 16;
}

}  // namespace

// Clear releases every item, so an owning list destroys what it still holds.
TObjectList::~TObjectList() { Clear(); }

void TObjectList::ListError(const std::string& message) const { throw EListError(message); }

void TObjectList::SetCapacity(int capacity) {
    if (capacity >= CapacityLimit || capacity < Count()) ListError(ListIndexError);
    capacity_ = capacity;
}

void TObjectList::Grow() { SetCapacity(capacity_ + GrowthStep(capacity_)); }

// Only an owning list deletes; otherwise the caller keeps the object.
void TObjectList::Release(TObject* item) {
    if (OwnsObjects) delete item;
}

TObject* TObjectList::Get(int index) const {
    if (index < 0 || index >= Count()) ListError(ListIndexError);
    return items_[static_cast<size_t>(index)];
}

// Get checks the index before the slot is written; putting the same pointer back does not release
// it.
void TObjectList::Put(int index, TObject* item) {
    TObject* old = Get(index);
    items_[static_cast<size_t>(index)] = item;
    if (old != item) Release(old);
}

void TObjectList::InsertAt(int index, TObject* item) {
    if (index < 0 || index > Count()) ListError(ListIndexError);
    if (Count() == capacity_) Grow();
    items_.insert(items_.begin() + index, item);
}

int TObjectList::Add(TObject* item) {
    InsertAt(Count(), item);
    return Count() - 1;
}

// The item leaves the vector before it is released, so the list never holds a destroyed pointer.
void TObjectList::Delete(int index) {
    TObject* item = Get(index);
    items_.erase(items_.begin() + index);
    Release(item);
}

// The items are swapped out first, so the list is already empty and at capacity 0 while their
// destructors run.
void TObjectList::Clear() {
    std::vector<TObject*> items;
    items.swap(items_);
    capacity_ = 0;
    for (TObject* item : items) Release(item);
}

int TObjectList::IndexOf(const TObject* item) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i] == item) return static_cast<int>(i);
    return -1;
}

// Compare must return a negative value when the held item comes first; Add relies on the index
// found here.
bool TSortedObjectList::Find(const TObject* key, int& index) const {
    bool found = false;
    int lo = 0;
    int hi = Count() - 1;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        int order = Compare(Get(mid), key);
        if (order < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            // With [1,3,3,5] and key 3, mid 1 matches; dupAccept keeps searching left, where 1 is
            // smaller, so lo stays 1, before the equal items. Otherwise lo = mid ends the loop at
            // the match.
            if (order == 0) {
                found = true;
                if (Duplicates != dupAccept) lo = mid;
            }
        }
    }
    index = lo;
    return found;
}

int TSortedObjectList::Add(TObject* item) {
    int index = 0;
    // dupIgnore drops the item and dupError throws; either way nothing is inserted and the caller
    // keeps the item.
    if (Find(item, index)) {
        if (Duplicates == dupIgnore) return -1;
        if (Duplicates == dupError) ListError(DuplicateObjectIndex);
    }
    InsertAt(index, item);
    return index;
}

void TSortedObjectList::Put(int, TObject*) { ListError(CannotPutSorted); }
