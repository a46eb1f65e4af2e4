// TObjectList and TSortedObjectList: growth and its limit, ownership of the items, and the
// placement of equal items under each Duplicates rule.
#include "zip/ObjectList.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// An item whose destructor adds one to the counter it was given, so a test can count which items a
// list deleted; a null counter leaves the item uncounted.
struct Number : TObject {
    Number(int v, int* destroyedCount = nullptr) : value(v), destroyed(destroyedCount) {}
    ~Number() override {
        if (destroyed) ++*destroyed;
    }
    int value;
    int* destroyed;
};

class NumberList : public TSortedObjectList {
public:
    using TSortedObjectList::TSortedObjectList;
    // Orders by value through the difference of the two values: negative, zero or positive. The
    // values in these tests are small, so the difference stays in int range.
    int Compare(const TObject* a, const TObject* b) const override {
        return static_cast<const Number*>(a)->value - static_cast<const Number*>(b)->value;
    }
};

int ValueAt(const TObjectList& list, int i) { return static_cast<Number*>(list.Get(i))->value; }

// Passes only if action throws EListError with exactly this message. A normal return fails the
// test, and any other exception is not caught here.
void ExpectListError(const std::function<void()>& action, const std::string& message) {
    try {
        action();
        FAIL() << "no EListError";
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), message);
    }
}

// With 50 items the recorded steps show the growth: four until 8, eight up to 16, then sixteen
// each time (32, 48, 64).
TEST(ObjectList, GrowsBy4Then8Then16) {
    TObjectList list;
    std::vector<int> capacities;
    for (int i = 0; i < 50; ++i) {
        list.Add(new Number(i));
        // Records a capacity only when it changes, so each capacity the list passed through
        // appears once.
        if (capacities.empty() || capacities.back() != list.Capacity())
            capacities.push_back(list.Capacity());
    }
    EXPECT_EQ(capacities, (std::vector<int>{4, 8, 16, 32, 48, 64}));
}

// An archive directory holds every entry, also past the 65520 of the classic component.
TEST(ObjectList, HoldsMoreThan65535Items) {
    TObjectList list;
    for (int i = 0; i < 70000; ++i) list.Add(new Number(i));
    EXPECT_EQ(list.Count(), 70000);
    // The last of 70000 items still holds 69999, so the order survives every growth.
    EXPECT_EQ(static_cast<Number*>(list.Last())->value, 69999);
}

TEST(ObjectList, RefusesIndexesOutsideTheItemsAndCapacitiesBelowCount) {
    TObjectList list;
    list.Add(new Number(1));
    ExpectListError([&] { list.Get(1); }, "List Index Error");
    ExpectListError([&] { list.Get(-1); }, "List Index Error");
    // Capacity 0 is below the one item held, and CapacityLimit itself is refused, so the limit is
    // an exclusive upper bound. Both failures give the same message as a bad index.
    ExpectListError([&] { list.SetCapacity(0); }, "List Index Error");
    ExpectListError([&] { list.SetCapacity(TObjectList::CapacityLimit); }, "List Index Error");
}

// Four counted items: Delete destroys one (1), Put destroys the item it replaces (2), and the
// list's destruction takes the three left (2 + 3 = 5).
TEST(ObjectList, OwningListDestroysItemsThatLeaveIt) {
    int destroyed = 0;
    {
        TObjectList list(true);
        for (int i = 0; i < 4; ++i) list.Add(new Number(i, &destroyed));
        list.Delete(0);
        EXPECT_EQ(destroyed, 1);
        list.Put(0, new Number(9, &destroyed));
        EXPECT_EQ(destroyed, 2);
        EXPECT_EQ(ValueAt(list, 0), 9);
    }
    EXPECT_EQ(destroyed, 5);
}

TEST(ObjectList, ListThatDoesNotOwnLeavesItemsAlone) {
    int destroyed = 0;
    // The items live on the stack, so a non-owning list must never delete them. Neither Clear nor
    // the list's destruction touches the counter.
    Number a(1, &destroyed), b(2, &destroyed);
    {
        TObjectList list(false);
        list.Add(&a);
        list.Add(&b);
        EXPECT_EQ(list.IndexOf(&b), 1);
        EXPECT_EQ(list.First(), &a);
        EXPECT_EQ(list.Last(), &b);
        list.Clear();
    }
    EXPECT_EQ(destroyed, 0);
}

TEST(SortedObjectList, KeepsItemsInOrder) {
    NumberList list(dupError, true);
    for (int v : {5, 1, 4, 2, 3}) list.Add(new Number(v));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(ValueAt(list, i), i + 1);
}

TEST(SortedObjectList, DuplicateRules) {
    int destroyed = 0;
    {
        NumberList ignoring(dupIgnore, true);
        ignoring.Add(new Number(1));
        auto dropped = std::make_unique<Number>(1, &destroyed);
        // AddOwned returns -1 and leaves the refused item in the unique_ptr, which deletes it at
        // the end of the block; the first Number(1) has no counter, so the count is 1.
        EXPECT_EQ(ignoring.AddOwned(dropped), -1);
        EXPECT_NE(dropped, nullptr);
        EXPECT_EQ(ignoring.Count(), 1);
    }
    EXPECT_EQ(destroyed, 1);  // the dropped item stayed the caller's

    NumberList refusing(dupError, true);
    refusing.Add(new Number(1));
    auto duplicate = std::make_unique<Number>(1);
    ExpectListError([&] { refusing.AddOwned(duplicate); }, "Duplicate Object index");
    EXPECT_EQ(refusing.Count(), 1);
}

TEST(SortedObjectList, AcceptedEqualItemGoesBeforeTheEqualOnes) {
    NumberList list(dupAccept, false);
    // The list does not own its items, so stack objects are fine. The second 7 is put in front of
    // the first 7, giving 3, second, first.
    Number first(7), second(7), smaller(3);
    list.Add(&first);
    list.Add(&smaller);
    list.Add(&second);
    EXPECT_EQ(list.Get(0), &smaller);
    EXPECT_EQ(list.Get(1), &second);
    EXPECT_EQ(list.Get(2), &first);
}

TEST(SortedObjectList, RefusesPutByIndex) {
    NumberList list(dupError, true);
    list.Add(new Number(1));
    // other stays in its unique_ptr, so the refused Put leaks nothing.
    auto other = std::make_unique<Number>(2);
    ExpectListError([&] { list.Put(0, other.get()); }, "Cannot <Put> an Object in a sorted list!");
}

}  // namespace
