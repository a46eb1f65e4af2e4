// TObjectList and TSortedObjectList: the small object containers under the archive directory.
// A list holds object pointers and, when OwnsObjects is on, destroys them when they leave it.
// The capacity grows in small steps, as far as an int counts: an archive directory holds every
// entry of the archive, also beyond the 65520 of the classic component. The sorted list places each new
// item by a binary search on a virtual Compare and handles equal items by its Duplicates rule.
#pragma once

#include "platform/Exceptions.h"

#include <climits>
#include <memory>
#include <string>
#include <vector>

// The common base of everything a list can hold.
class TObject {
public:
    virtual ~TObject() = default;
};

class TObjectList {
public:
    static constexpr int CapacityLimit = INT_MAX;  // a capacity of this or more is refused

    explicit TObjectList(bool ownsObjects = true) : OwnsObjects(ownsObjects) {}
    virtual ~TObjectList();
    TObjectList(const TObjectList&) = delete;
    TObjectList& operator=(const TObjectList&) = delete;

    // Items are destroyed when they leave the list (Put, Delete, Clear, destruction).
    bool OwnsObjects;

    int Count() const { return static_cast<int>(items_.size()); }
    int Capacity() const { return capacity_; }
    // EListError "List Index Error" for CapacityLimit or more, or below Count.
    void SetCapacity(int capacity);

    // EListError "List Index Error" outside 0 to Count - 1.
    TObject* Get(int index) const;
    // Replaces the item at index (releasing the old one when owning).
    virtual void Put(int index, TObject* item);
    // Adds the item and returns its index, or -1 when the list dropped it. The list takes
    // the item only when it returns an index and OwnsObjects is on; after -1 or an
    // exception the caller still has it.
    virtual int Add(TObject* item);
    // Add for an item held by the caller: the list takes it over when it keeps it.
    template <class T>
    int AddOwned(std::unique_ptr<T>& item) {
        int index = Add(item.get());
        if (index >= 0 && OwnsObjects) item.release();
        return index;
    }
    void Delete(int index);
    void Clear();
    int IndexOf(const TObject* item) const;  // -1 when absent
    TObject* First() const { return Get(0); }
    TObject* Last() const { return Get(Count() - 1); }

protected:
    void InsertAt(int index, TObject* item);
    [[noreturn]] void ListError(const std::string& message) const;

private:
    void Grow();
    void Release(TObject* item);

    std::vector<TObject*> items_;
    int capacity_ = 0;
};

enum TDuplicates { dupIgnore = 0, dupAccept = 1, dupError = 2 };

class TSortedObjectList : public TObjectList {
public:
    TSortedObjectList(TDuplicates duplicates, bool ownsObjects)
        : TObjectList(ownsObjects), Duplicates(duplicates) {}

    TDuplicates Duplicates;

    // Places the item by Compare. An equal item: dupIgnore drops it (-1), dupError raises
    // EListError "Duplicate Object index", dupAccept puts it before the equal ones.
    int Add(TObject* item) override;
    // Refused: a slot written by index would break the order.
    void Put(int index, TObject* item) override;
    // True when an item comparing equal to key is held; index is where key belongs.
    bool Find(const TObject* key, int& index) const;

    // Negative when a (an item of the list) comes before b (the item being placed).
    virtual int Compare(const TObject* a, const TObject* b) const = 0;
};
