/*
 * Tests the Document model through its public calls: loads set by UpdatePoints or LoadFromFile, an
 * element chain changed by append, replace, delete, move and clear, and the per-step results read
 * from its Store. A Fixture connects the three hooks to counters, and Reset zeroes them and clears
 * the changed flag, so each test sees exactly which notifications and dirty state one action
 * leaves. Many tests build a document two ways and compare every step with exact equality, so
 * equivalent edits must give bit-identical doubles. Z0 checks, test-frequency bookkeeping and the
 * step-data budget are tested for refusals that leave the document, its flags and its hooks
 * untouched.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "calc/constants.h"
#include "document/document.h"
#include "document/results_table.h"
#include "text/number_text.h"

namespace vantorel {
namespace {

// Counts calls to each of the document's three hooks. The defaulted equality lets a test compare
// all three at once, and HookCounts{} means no hook fired.
struct HookCounts {
    int chain = 0;
    int results = 0;
    int repaint = 0;
    bool operator==(const HookCounts&) const = default;
};

// Lets gtest print both sides readably when an EXPECT_EQ on HookCounts fails.
std::ostream& operator<<(std::ostream& os, const HookCounts& c) {
    return os << "{chain " << c.chain << ", results " << c.results << ", repaint " << c.repaint
              << "}";
}

// A document as a freshly opened window has it: pi set, Z0 50, three loads
// given out of order, and then "clean" as after the window's open event.
struct Fixture {
    Document doc;
    HookCounts counts;

    // Each hook captures this, so a Fixture must stay where it was built; a copy or move would
    // leave the lambdas counting into the old object.
    Fixture() {
        doc.onChainChanged = [this] { ++counts.chain; };
        doc.onResultsChanged = [this] { ++counts.results; };
        doc.onRepaint = [this] { ++counts.repaint; };
    }
    // The frequencies 30, 10, 20 are given unsorted; UpdatePoints sorts them, so the document then
    // holds 10, 20, 30 with r 10, 20, 30 and x -1, -2, -3.
    void AddLoads() {
        std::vector<double> f = {30, 10, 20}, r = {30, 10, 20}, x = {-3, -1, -2};
        doc.UpdatePoints(f, r, x);
    }
    // Leaves the hooks installed. It only zeroes the counts and clears the dirty flag, so the next
    // action is measured on its own.
    void Reset() {
        counts = {};
        doc.SetDirty(false);
    }
};

// Reduces the chain to its element types, which is enough to check the order after moves and
// deletes.
std::vector<int> Types(const Document& doc) {
    std::vector<int> types;
    for (const Element& e : doc.Chain()) types.push_back(e.type);
    return types;
}

// A default document has no elements, no computed set (HighestSet -1) and no test frequencies.
TEST(Document, NewDocumentIsUntouchedAndEmpty) {
    Document doc;
    EXPECT_TRUE(doc.IsUntouched());
    EXPECT_EQ(doc.ElementCount(), 0);
    EXPECT_EQ(doc.Store().HighestSet(), -1);
    EXPECT_TRUE(doc.TestFreqs().empty());
}

// UpdatePoints sorts the caller's own vectors in place and moves resistances and reactances with
// their frequencies. The NaN frequency ends up last with r 9 and x -9. The two loads at 10 keep
// their given order, r 1 then r 11.
TEST(Document, UpdatePointsSortsLoadsTogetherAndStably) {
    Fixture t;
    std::vector<double> f = {30, 10, std::nan(""), 20, 10}, r = {3, 1, 9, 2, 11},
                        x = {-3, -1, -9, -2, -11};
    t.doc.UpdatePoints(f, r, x);
    ASSERT_EQ(f.size(), 5u);
    EXPECT_EQ(f[0], 10);
    EXPECT_EQ(r[0], 1);
    EXPECT_EQ(f[1], 10);
    EXPECT_EQ(r[1], 11);  // equal frequencies keep their order
    EXPECT_EQ(f[2], 20);
    EXPECT_EQ(x[2], -2);
    EXPECT_EQ(f[3], 30);
    EXPECT_EQ(r[3], 3);
    EXPECT_TRUE(std::isnan(f[4]));
    EXPECT_EQ(r[4], 9);
    // Loads returns the sorted copy the document keeps, which matches the reordered input.
    const DataSet loads = t.doc.Loads();
    EXPECT_EQ(loads.resistances, (std::vector<double>{1, 11, 2, 3, 9}));
    EXPECT_TRUE(t.doc.IsDirty());
}

// Any index outside the chain appends, whether negative (-1, -5) or past the end (7 on two
// elements). The return value is the new element's index.
TEST(Document, AppendReturnsIndicesAndOutOfRangeIndexAppends) {
    Fixture t;
    EXPECT_EQ(t.doc.UpdateTransformation(-1, 0, 100, 0), 0);
    EXPECT_EQ(t.doc.UpdateTransformation(-1, 2, 1, 0), 1);
    EXPECT_EQ(t.doc.UpdateTransformation(7, 4, 50, 0.25), 2);
    EXPECT_EQ(t.doc.UpdateTransformation(-5, 3, 2, 0), 3);
    EXPECT_EQ(Types(t.doc), (std::vector<int>{0, 2, 4, 3}));

    int type = -1;
    double v = -1, w = -1;
    EXPECT_TRUE(t.doc.GetTransformationInfo(2, type, v, w));
    EXPECT_EQ(type, 4);
    EXPECT_EQ(v, 50);
    EXPECT_EQ(w, 0.25);
    // The sentinel 77 shows that a failed lookup, past the end or negative, leaves the
    // out-parameters as they were.
    type = 77;
    EXPECT_FALSE(t.doc.GetTransformationInfo(4, type, v, w));
    EXPECT_FALSE(t.doc.GetTransformationInfo(-1, type, v, w));
    EXPECT_EQ(type, 77);
}

// Three equal elements are appended, then the middle one gets value 2. The test expects the jump
// from set 1 to set 2 to be twice the first jump, and set 3 to move up by exactly one first jump.
TEST(Document, ReplacingAnElementReevaluatesTheStepsAfterIt) {
    Fixture t;
    t.AddLoads();
    t.doc.UpdateTransformation(-1, 2, 1, 0);
    t.doc.UpdateTransformation(-1, 2, 1, 0);
    t.doc.UpdateTransformation(-1, 2, 1, 0);
    const double before = t.doc.Store().Reactances(3)[0];
    EXPECT_EQ(t.doc.UpdateTransformation(1, 2, 2, 0), 1);
    EXPECT_EQ(t.doc.Store().HighestSet(), 3);
    const double step = t.doc.Store().Reactances(1)[0] - t.doc.Store().Reactances(0)[0];
    EXPECT_NEAR(t.doc.Store().Reactances(3)[0] - before, step, 1e-9);
    EXPECT_NEAR(t.doc.Store().Reactances(2)[0] - t.doc.Store().Reactances(1)[0], 2 * step, 1e-9);
}

// With no loads, no set is computed, not even set 0, however long the chain is.
TEST(Document, NoLoadsMeansNothingIsComputed) {
    Fixture t;
    for (int i = 0; i < 3; ++i) t.doc.UpdateTransformation(-1, i, 1, 0);
    EXPECT_EQ(t.doc.Store().HighestSet(), -1);
}

// DeleteTransformation counts from 1: deleting 1 removes the first element, so types {0, 2, 3}
// become {2, 3}. The loads and two element steps remain (HighestSet 2).
TEST(Document, DeleteLeavesTheRemainingChainEvaluated) {
    Fixture t;
    t.AddLoads();
    t.doc.UpdateTransformation(-1, 0, 100, 0);
    t.doc.UpdateTransformation(-1, 2, 1, 0);
    t.doc.UpdateTransformation(-1, 3, 2, 0);
    t.doc.SetTestFreq(0, 7);
    t.doc.SetTestFreq(1, 14);
    t.doc.DeleteTransformation(1);
    EXPECT_EQ(Types(t.doc), (std::vector<int>{2, 3}));
    EXPECT_EQ(t.doc.Store().HighestSet(), 2);
    // The test frequency left with its element; the former element 1 keeps its own.
    EXPECT_EQ(t.doc.TestFreqs(), (std::vector<double>{14}));

    // A reference built without the deleted element must match bit for bit, so what remains is
    // evaluated as if the first element had never been there.
    Fixture ref;
    ref.AddLoads();
    ref.doc.UpdateTransformation(-1, 2, 1, 0);
    ref.doc.UpdateTransformation(-1, 3, 2, 0);
    for (int s = 0; s <= 2; ++s)
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(t.doc.Store().Resistances(s)[i], ref.doc.Store().Resistances(s)[i]);
            EXPECT_EQ(t.doc.Store().Reactances(s)[i], ref.doc.Store().Reactances(s)[i]);
        }

    // On a two-element chain, 0 and 3 lie outside 1..2, so both deletes are ignored: no hook fires
    // and the flag stays clear.
    t.Reset();
    t.doc.DeleteTransformation(0);
    t.doc.DeleteTransformation(3);
    EXPECT_EQ(t.doc.ElementCount(), 2);
    EXPECT_EQ(t.counts, HookCounts{});
    EXPECT_FALSE(t.doc.IsDirty());
}

// Deleting both elements leaves only set 0, the three loads. Clearing a one-element chain has the
// same result, and the loads stay sorted.
TEST(Document, EmptiedChainDropsTheFormerSteps) {
    Fixture t;
    t.AddLoads();
    t.doc.UpdateTransformation(-1, 0, 100, 0);
    t.doc.UpdateTransformation(-1, 1, 100, 0);
    t.doc.DeleteTransformation(2);
    t.doc.DeleteTransformation(1);
    EXPECT_EQ(t.doc.Store().HighestSet(), 0);
    EXPECT_EQ(t.doc.Store().PointCount(), 3u);

    t.doc.UpdateTransformation(-1, 0, 100, 0);
    t.doc.ClearAllTransformations();
    EXPECT_EQ(t.doc.Store().HighestSet(), 0);
    EXPECT_EQ(t.doc.Loads().freqs, (std::vector<double>{10, 20, 30}));
}

// Unlike ClearAllTransformations, ClearTransformations empties the chain but leaves set 1 as it
// was, fires no hook and leaves the dirty flag clear.
TEST(Document, ClearTransformationsTouchesOnlyTheChain) {
    Fixture t;
    t.AddLoads();
    t.doc.UpdateTransformation(-1, 0, 100, 0);
    t.Reset();
    t.doc.ClearTransformations();
    EXPECT_EQ(t.doc.ElementCount(), 0);
    EXPECT_EQ(t.doc.Store().HighestSet(), 1);
    EXPECT_FALSE(t.doc.IsDirty());
    EXPECT_EQ(t.counts, HookCounts{});
}

// ClearAllFrequencies drops every set, set 0 included, while the chain stays.
TEST(Document, ClearAllFrequenciesKeepsTheChain) {
    Fixture t;
    t.AddLoads();
    t.doc.UpdateTransformation(-1, 0, 100, 0);
    t.doc.ClearAllFrequencies();
    EXPECT_EQ(t.doc.ElementCount(), 1);
    EXPECT_EQ(t.doc.Store().HighestSet(), -1);
    EXPECT_TRUE(t.doc.Loads().freqs.empty());
}

// Move positions count from 1 (A..D are 1..4). map gives each old zero-based index its new one: A
// stays 0, B goes to 3, C to 1, D to 2. Test frequencies move with their elements: 11 on B ends
// last, and 33 on D moves to index 2.
TEST(Document, MoveReordersChainTestFreqsAndReportsTheIndexMap) {
    Fixture t;
    t.AddLoads();
    for (int type = 0; type < 4; ++type) t.doc.UpdateTransformation(-1, type, 1 + type, 0);
    t.doc.SetTestFreq(1, 11);
    t.doc.SetTestFreq(3, 33);
    std::vector<int> map;
    ASSERT_TRUE(t.doc.MoveTransformation(2, 4, map));  // A B C D -> A C D B
    EXPECT_EQ(Types(t.doc), (std::vector<int>{0, 2, 3, 1}));
    EXPECT_EQ(map, (std::vector<int>{0, 3, 1, 2}));
    EXPECT_EQ(t.doc.TestFreqs(), (std::vector<double>{0, 0, 33, 11}));

    // Moving 4 to 1 brings B to the front, so every other element shifts down one: map {1, 2, 3,
    // 0}, and 11 follows B to index 0.
    ASSERT_TRUE(t.doc.MoveTransformation(4, 1, map));  // A C D B -> B A C D
    EXPECT_EQ(Types(t.doc), (std::vector<int>{1, 0, 2, 3}));
    EXPECT_EQ(map, (std::vector<int>{1, 2, 3, 0}));
    EXPECT_EQ(t.doc.TestFreqs(), (std::vector<double>{11, 0, 0, 33}));

    // The steps follow the new order at once.
    Fixture ref;
    ref.AddLoads();
    // The reference appends in the final order B A C D with the same values, so its steps show
    // what evaluating the moved chain from scratch gives.
    for (int type : {1, 0, 2, 3}) ref.doc.UpdateTransformation(-1, type, 1 + type, 0);
    for (int s = 0; s <= 4; ++s)
        EXPECT_EQ(t.doc.Store().Reactances(s)[1], ref.doc.Store().Reactances(s)[1]) << s;

    struct Refused {
        int from, to;
    };
    // These moves are refused: position 0 or -1, from equal to to, or a position past the four
    // elements. A refused move leaves map, chain, flag and hooks as they were.
    for (const Refused r : {Refused{0, 2}, Refused{2, 0}, Refused{3, 3}, Refused{5, 1},
                            Refused{1, 5}, Refused{-1, 2}}) {
        t.Reset();
        std::vector<int> untouched = {9};
        EXPECT_FALSE(t.doc.MoveTransformation(r.from, r.to, untouched)) << r.from << "->" << r.to;
        EXPECT_EQ(untouched, std::vector<int>{9});
        EXPECT_EQ(Types(t.doc), (std::vector<int>{1, 0, 2, 3}));
        EXPECT_FALSE(t.doc.IsDirty());
        EXPECT_EQ(t.counts, HookCounts{});
    }
}

// SetTestFreq fills with zeros up to the index it sets. A negative index is ignored, a read
// outside the list gives 0, EnsureTestFreqs only grows the list, and none of this marks the
// document changed.
TEST(Document, TestFrequencies) {
    Document doc;
    doc.SetTestFreq(3, 7.1);
    EXPECT_EQ(doc.TestFreqs(), (std::vector<double>{0, 0, 0, 7.1}));
    doc.SetTestFreq(-1, 5);
    EXPECT_EQ(doc.TestFreqs().size(), 4u);
    EXPECT_EQ(doc.TestFreq(3), 7.1);
    EXPECT_EQ(doc.TestFreq(9), 0);
    EXPECT_EQ(doc.TestFreq(-1), 0);
    doc.EnsureTestFreqs(6);
    EXPECT_EQ(doc.TestFreqs().size(), 6u);
    doc.EnsureTestFreqs(2);
    EXPECT_EQ(doc.TestFreqs().size(), 6u);
    EXPECT_FALSE(doc.IsDirty());
}

// The raw load stays 50 ohms while set 0 holds 50/75. The element's result, read back in ohms at
// 75, agrees with the result read at 50 before the change.
TEST(Document, Z0ChangeKeepsLoadsAndLumpedResultsInOhms) {
    Fixture t;
    std::vector<double> f = {14}, r = {50}, x = {0};
    t.doc.UpdatePoints(f, r, x);
    t.doc.UpdateTransformation(-1, 2, 0.5, 0);
    const DataSet before = [&] {
        DataSet s;
        t.doc.Store().GetDataArraysForSet(1, s, 50);
        return s;
    }();
    ASSERT_TRUE(t.doc.SetCharacteristicImpedance(75));
    EXPECT_EQ(t.doc.CharacteristicImpedance(), 75);
    EXPECT_EQ(t.doc.Loads().resistances[0], 50);
    EXPECT_NEAR(t.doc.Store().Resistances(0)[0], 50.0 / 75, 1e-15);
    DataSet after;
    t.doc.Store().GetDataArraysForSet(1, after, 75);
    EXPECT_NEAR(after.resistances[0], before.resistances[0], 1e-12);
    EXPECT_NEAR(after.reactances[0], before.reactances[0], 1e-9);
}

TEST(Document, UnusableZ0IsRefusedAndChangesNothing) {
    Fixture t;
    t.AddLoads();
    t.doc.UpdateTransformation(-1, 0, 100, 0);
    const double r0 = t.doc.Store().Resistances(1)[2];
    t.Reset();
    // 1e-320 would hold the loads as infinity, 1e308 as subnormals: either
    // way the next Z0 could not give them back.
    for (double z0 :
         {0.0, -0.0, std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity(), std::nan(""), 1e-320, -1e-320, 1e308}) {
        EXPECT_FALSE(t.doc.SetCharacteristicImpedance(z0)) << z0;
    }
    EXPECT_EQ(t.doc.CharacteristicImpedance(), 50);
    EXPECT_EQ(t.doc.Store().Resistances(1)[2], r0);
    EXPECT_EQ(t.doc.Loads().resistances, (std::vector<double>{10, 20, 30}));
    EXPECT_FALSE(t.doc.IsDirty());
    EXPECT_EQ(t.counts, HookCounts{});
}

// A negative Z0 is accepted. A load of infinity stays infinity, and the finite loads come back
// exactly.
TEST(Document, ExtremeZ0IsAcceptedWhileTheLoadsSurviveIt) {
    Fixture t;
    std::vector<double> f = {1, 2}, r = {50, std::numeric_limits<double>::infinity()}, x = {0, -25};
    t.doc.UpdatePoints(f, r, x);
    // 50 / 1e-300 and 25 / 1e300 are still normal doubles; infinity stays.
    for (double z0 : {1e-300, 1e300, -75.0, 50.0}) {
        EXPECT_TRUE(t.doc.SetCharacteristicImpedance(z0)) << z0;
        EXPECT_EQ(t.doc.Loads().resistances[0], 50) << z0;
        EXPECT_EQ(t.doc.Loads().reactances[1], -25) << z0;
    }
    EXPECT_EQ(t.doc.Loads().resistances[1], std::numeric_limits<double>::infinity());
}

// Setting Z0 on an empty document creates set 0 with no points, so a first element then gives set
// 1.
TEST(Document, Z0OnAnEmptyStoreCreatesAnEmptyLoadStep) {
    Document doc;
    ASSERT_TRUE(doc.SetCharacteristicImpedance(50));
    EXPECT_EQ(doc.Store().HighestSet(), 0);
    EXPECT_EQ(doc.Store().PointCount(), 0u);
    doc.UpdateTransformation(-1, 0, 1, 0);
    EXPECT_EQ(doc.Store().HighestSet(), 1);
}

// Every user action: its flags and exactly one call of each hook it needs.
TEST(Document, EachActionNotifiesOnceAndMarksChanged) {
    struct Case {
        const char* name;
        std::function<void(Document&)> action;
        HookCounts hooks;
        bool dirty;
    };
    // Hook counts read chain, results, repaint. Only changes to the elements fire onChainChanged,
    // though a move does not. A test frequency fires nothing. Reading a file fires all three yet
    // leaves the document clean.
    const Case cases[] = {
        {"UpdatePoints",
         [](Document& d) {
             std::vector<double> f = {5}, r = {5}, x = {5};
             d.UpdatePoints(f, r, x);
         },
         {0, 1, 1},
         true},
        {"append", [](Document& d) { d.UpdateTransformation(-1, 1, 5, 0); }, {1, 1, 1}, true},
        {"replace", [](Document& d) { d.UpdateTransformation(0, 1, 5, 0); }, {1, 1, 1}, true},
        {"delete", [](Document& d) { d.DeleteTransformation(1); }, {1, 1, 1}, true},
        {"clear chain", [](Document& d) { d.ClearAllTransformations(); }, {1, 1, 1}, true},
        {"clear loads", [](Document& d) { d.ClearAllFrequencies(); }, {1, 1, 1}, true},
        {"move",
         [](Document& d) {
             std::vector<int> map;
             d.MoveTransformation(1, 2, map);
         },
         {0, 1, 1},
         true},
        {"Z0", [](Document& d) { d.SetCharacteristicImpedance(50); }, {0, 1, 1}, true},
        {"SWR", [](Document& d) { d.SetSwrCircle(2); }, {0, 1, 1}, true},
        {"test freq", [](Document& d) { d.SetTestFreq(0, 2); }, {0, 0, 0}, false},
        {"read",
         [](Document& d) {
             d.LoadFromFile(50, 2, DataSet{}, {{0, 1, 0}});
         },
         {1, 1, 1},
         false},
    };
    for (const Case& c : cases) {
        Fixture t;
        t.AddLoads();
        t.doc.UpdateTransformation(-1, 0, 100, 0);
        t.doc.UpdateTransformation(-1, 2, 1, 0);
        // Every case starts from three loads and two elements, with counts and flag cleared, so
        // delete(1) and move(1, 2) have something to act on.
        t.Reset();
        c.action(t.doc);
        EXPECT_EQ(t.counts, c.hooks) << c.name;
        EXPECT_EQ(t.doc.IsDirty(), c.dirty) << c.name;
        // Of all these actions, only the read leaves WasDirty true.
        EXPECT_EQ(t.doc.WasDirty(), std::string(c.name) == "read") << c.name;
    }
}

TEST(Document, LoadFromFileEqualsAppendingOneByOne) {
    DataSet loads;
    loads.freqs = {28, 7, 14};  // unsorted, and kept so
    loads.resistances = {12, 70, 33};
    loads.reactances = {5, -20, 0};
    const std::vector<Element> chain = {{1, 47, 0}, {4, 50, 3.3}, {2, 0.8, 0}, {6, 75, 1.1}};

    // The read must drop the former element, come out clean and fire each hook exactly once.
    Fixture read;
    read.doc.UpdateTransformation(-1, 8, 1, 1);  // a former chain that must go
    read.doc.SetTestFreq(0, 3.5);
    read.Reset();
    read.doc.LoadFromFile(75, 1.5, loads, chain);
    EXPECT_EQ(read.doc.Chain(), chain);
    EXPECT_EQ(read.doc.Loads().freqs, loads.freqs);
    EXPECT_EQ(read.doc.CharacteristicImpedance(), 75);
    EXPECT_EQ(read.doc.SwrCircle(), 1.5);
    EXPECT_FALSE(read.doc.IsDirty());
    EXPECT_TRUE(read.doc.WasDirty());
    EXPECT_EQ(read.counts, (HookCounts{1, 1, 1}));

    // The same document built by hand, element by element (loads given sorted).
    DataSet sorted;
    sorted.freqs = {7, 14, 28};
    sorted.resistances = {70, 33, 12};
    sorted.reactances = {-20, 0, 5};
    Fixture byHand;
    // Z0 is set before the loads, so set 0 is normalised by 75 just as LoadFromFile does it.
    byHand.doc.SetCharacteristicImpedance(75);
    byHand.doc.UpdatePoints(sorted.freqs, sorted.resistances, sorted.reactances);
    for (const Element& e : chain) byHand.doc.UpdateTransformation(-1, e.type, e.value, e.value2);
    Fixture readSorted;
    readSorted.doc.LoadFromFile(75, 1.5, sorted, chain);
    // Four elements give sets 0 through 4.
    ASSERT_EQ(readSorted.doc.Store().HighestSet(), 4);
    for (int s = 0; s <= 4; ++s)
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(readSorted.doc.Store().Resistances(s)[i],
                      byHand.doc.Store().Resistances(s)[i]);
            EXPECT_EQ(readSorted.doc.Store().Reactances(s)[i], byHand.doc.Store().Reactances(s)[i]);
        }
}

// A window shows the file's Z0 in its field before it reads the loads; on
// an empty window that Z0 is taken, and the loads must not be held to it.
TEST(Document, LoadFromFileNeverHoldsTheLoadsToAZ0TheyCannotSurvive) {
    DataSet loads;
    loads.freqs = {10, 20};
    loads.resistances = {30, 4.9e-324};
    loads.reactances = {-1e300, 0};
    // Each Z0 is first accepted on the empty document, then a file whose loads could not survive
    // it is read. The loads must come back exactly as stored.
    for (double z0 : {1e-320, 1e308}) {
        Fixture t;
        ASSERT_TRUE(t.doc.SetCharacteristicImpedance(z0));
        t.doc.LoadFromFile(z0, 2, loads, {});
        EXPECT_EQ(t.doc.Loads().resistances, loads.resistances) << z0;
        EXPECT_EQ(t.doc.Loads().reactances, loads.reactances) << z0;
    }
}

// A stored Z0 that cannot be used gives the same Z0 whatever the document
// held before (a window's preference, another file): the application and the
// command-line tool read a file alike.
TEST(Document, AnUnusableStoredZ0FollowsOneRule) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    DataSet plain;
    plain.freqs = {10};
    plain.resistances = {30};
    plain.reactances = {0};
    DataSet tiny = plain;
    tiny.resistances = {4.9e-324};  // flushes to 0 divided by 50, survives 1
    struct Case {
        double fileZ0;
        const DataSet& loads;
        double z0;
        const char* why;
    };
    // A usable file Z0, negative included, is kept. Otherwise 50 is used, unless the loads
    // themselves do not survive 50. That happens with 4.9e-324, whose quotient by 50 flushes to 0,
    // and then 1 is used.
    const Case cases[] = {
        {75, plain, 75, nullptr},
        {-75, plain, -75, nullptr},
        {0, plain, 50, "finite number other than 0"},
        {kInf, plain, 50, "finite number other than 0"},
        {std::nan(""), plain, 50, "finite number other than 0"},
        {1e-320, plain, 50, "overflow or vanish"},
        {1e308, tiny, 1, "overflow or vanish"},
        {0, tiny, 1, "finite number other than 0"},
    };
    for (const Case& c : cases) {
        const DocumentZ0 choice = ChooseDocumentZ0(c.fileZ0, c.loads);
        EXPECT_EQ(choice.z0, c.z0) << c.fileZ0;
        EXPECT_EQ(choice.substituted, c.why != nullptr) << c.fileZ0;
        // The reason must name the rule that was broken and end with the chosen value, formatted
        // by GeneralNumberText, followed by " ohms is used".
        if (c.why != nullptr) {
            EXPECT_NE(choice.reason.find(c.why), std::string::npos) << choice.reason;
            EXPECT_NE(choice.reason.find(GeneralNumberText(c.z0) + " ohms is used"),
                      std::string::npos)
                << choice.reason;
        }
        // Whatever Z0 the document held before the read, the outcome is the same. The loads are
        // never altered.
        for (double before : {60.0, 50.0, 1e-300}) {
            Fixture t;
            ASSERT_TRUE(t.doc.SetCharacteristicImpedance(before));
            ASSERT_TRUE(t.doc.LoadFromFile(c.fileZ0, std::nan(""), c.loads, {}));
            EXPECT_EQ(t.doc.CharacteristicImpedance(), c.z0) << c.fileZ0 << " after " << before;
            EXPECT_EQ(t.doc.Loads().resistances, c.loads.resistances);
            // The SWR field reads "nan" leniently as 0, as typing it would.
            EXPECT_EQ(t.doc.SwrCircle(), 0);
        }
    }
}

// Loads are kept in ohms as given: dividing by Z0 and multiplying back would
// turn -28.75 at Z0 50 into -28.749999999999996 and 21 at Z0 75 into
// 21.000000000000004. The normalised set is still ohms / Z0, so every step
// computed from it is what it was.
TEST(Document, LoadsComeBackAsTypedAtAnyZ0) {
    const std::vector<double> freqs = {3.5, 7, 14.2, 21, 28};
    const std::vector<double> ohmsR = {21, 25, 0.1, 33.3, 1e-3};
    const std::vector<double> ohmsX = {-28.75, -10, 0.7, 1234.56, -0.3};
    auto expectExact = [&](const Document& doc, const char* when) {
        const DataSet loads = doc.Loads();
        EXPECT_EQ(loads.resistances, ohmsR) << when;
        EXPECT_EQ(loads.reactances, ohmsX) << when;
        const double z0 = doc.CharacteristicImpedance();
        for (size_t i = 0; i < freqs.size(); ++i) {
            EXPECT_EQ(doc.Store().Resistances(0)[i], ohmsR[i] / z0) << when;
            EXPECT_EQ(doc.Store().Reactances(0)[i], ohmsX[i] / z0) << when;
            double r = 0;
            double x = 0;
            doc.Store().PointOhms(0, i, z0, r, x);
            EXPECT_EQ(r, ohmsR[i]) << when;
            EXPECT_EQ(x, ohmsX[i]) << when;
        }
    };
    // Each Z0, including 0.3 and 300, is tested three ways: as typed, after a change of Z0 and
    // back, and when read from a file.
    for (double z0 : {50.0, 75.0, 0.3, 300.0}) {
        Fixture t;
        ASSERT_TRUE(t.doc.SetCharacteristicImpedance(z0));
        std::vector<double> f = freqs, r = ohmsR, x = ohmsX;
        t.doc.UpdatePoints(f, r, x);
        t.doc.UpdateTransformation(-1, 2, 0.44, 0);
        expectExact(t.doc, "typed");
        // Step 1 is computed from the normalised loads, as it always was.
        for (size_t i = 0; i < freqs.size(); ++i) {
            // The input is rebuilt as (ohms / z0) * z0, which need not equal the ohms. Matching it
            // exactly shows that step 1 still starts from the normalised set 0.
            const double rIn = (ohmsR[i] / z0) * z0;
            EXPECT_EQ(t.doc.Store().Resistances(1)[i], rIn / z0);
        }
        ASSERT_TRUE(t.doc.SetCharacteristicImpedance(z0 == 75 ? 50 : 75));
        ASSERT_TRUE(t.doc.SetCharacteristicImpedance(z0));
        expectExact(t.doc, "after a change of Z0 and back");

        Fixture read;
        DataSet loads;
        loads.freqs = freqs;
        loads.resistances = ohmsR;
        loads.reactances = ohmsX;
        ASSERT_TRUE(read.doc.LoadFromFile(z0, 2, loads, {}));
        expectExact(read.doc, "read");
        // The loads step of the table shows them in ohms.
        ResultsView view;
        view.z0 = z0;
        // The first load's -28.75 is printed with four decimals, without the error that dividing
        // by Z0 and multiplying back would add.
        EXPECT_EQ(ResultsCellText(read.doc.Store(), view, 0, 2), "-28.7500");
    }
}

TEST(Document, StepBudgetNamesTheSizesAndWhatFits) {
    // The bytes are loads times sets (elements + 1) times 24, three doubles per point. 32767 ×
    // 32768 × 24 is 24 GiB.
    EXPECT_EQ(StepDataBytes(32767, 32767), uint64_t{32767} * 32768 * 24);
    // 32767 loads through 1364 elements need 32767 × 1365 × 24 = 1,073,446,920 bytes, which is
    // within 1 GiB (1,073,741,824). At 1365 elements the total reaches 1,074,233,352, which is
    // over it.
    EXPECT_EQ(StepBudgetProblem(32767, 1364), "");
    const std::string full = StepBudgetProblem(32767, 32767);
    for (const char* part : {"32767 loads through 32767 elements", "24.0 GiB", "at most 1 GiB",
                             "32767 loads through at most 1364 elements"})
        EXPECT_NE(full.find(part), std::string::npos) << full;
    EXPECT_NE(StepBudgetProblem(32767, 1365), "");
    // With no elements each load takes 24 bytes, and 1 GiB / 24 rounds down to 44739242.
    const std::string loadsAlone = StepBudgetProblem(50000000, 0);
    EXPECT_NE(loadsAlone.find("at most 44739242 loads"), std::string::npos) << loadsAlone;
}

// Refused before anything is allocated: each case would need far more than
// the machine has if it were tried.
TEST(Document, AppendingANetworkIsOneChangeEqualToAppendingEachElement) {
    const std::vector<Element> network = {{0, 47, 0}, {3, 0.3, 0}, {4, 50, 0.12}};
    Fixture one;
    one.AddLoads();
    one.doc.UpdateTransformation(-1, 2, 0.5, 0);
    Fixture each;
    each.AddLoads();
    each.doc.UpdateTransformation(-1, 2, 0.5, 0);
    one.Reset();
    // The network is added after the one existing element, as a single change named after the
    // given label.
    EXPECT_EQ(one.doc.AppendElements(network, "Shorted stub"), 3);
    // The Element overload of UpdateTransformation appends each element of the network separately,
    // as the reference.
    for (const Element& e : network) each.doc.UpdateTransformation(-1, e);
    EXPECT_EQ(one.counts, (HookCounts{1, 1, 1}));
    EXPECT_TRUE(one.doc.IsDirty());
    EXPECT_EQ(one.doc.Chain(), each.doc.Chain());
    ASSERT_EQ(one.doc.Store().HighestSet(), 4);
    for (int s = 0; s <= 4; ++s) {
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(one.doc.Store().Resistances(s)[i], each.doc.Store().Resistances(s)[i]);
            EXPECT_EQ(one.doc.Store().Reactances(s)[i], each.doc.Store().Reactances(s)[i]);
        }
    }
    EXPECT_EQ(one.doc.BandSummaries().size(), each.doc.BandSummaries().size());
    EXPECT_EQ(one.doc.UndoName(), "Append Shorted stub");

    // Refused whole: an empty network, and one whose steps would not fit
    // although its first element's would.
    one.Reset();
    EXPECT_EQ(one.doc.AppendElements({}, "nothing"), -1);
    // 432 bytes hold 3 loads through 6 sets. The chain now has 4 elements (5 sets), so one more
    // element fits and AppendBudgetProblem is empty. The network's three would need 8 sets, 576
    // bytes, so the whole network is refused.
    one.doc.SetStepBudget(6 * 3 * 24);
    EXPECT_EQ(one.doc.AppendBudgetProblem(), "");
    EXPECT_EQ(one.doc.AppendElements(network, "L-network"), -1);
    EXPECT_EQ(one.doc.ElementCount(), 4);
    EXPECT_EQ(one.doc.UndoName(), "Append Shorted stub");
    EXPECT_FALSE(one.doc.IsDirty());
    EXPECT_EQ(one.counts, HookCounts{});
}

TEST(Document, ChangesBeyondTheStepBudgetAreRefusedWhole) {
    Fixture t;
    t.AddLoads();
    t.doc.UpdateTransformation(-1, 0, 100, 0);
    t.Reset();
    const DataSet before = t.doc.Loads();
    // 3 loads through 2 steps take 144 bytes; one more element needs 216.
    t.doc.SetStepBudget(200);
    EXPECT_NE(t.doc.AppendBudgetProblem(), "");
    EXPECT_EQ(t.doc.UpdateTransformation(-1, 2, 1, 0), -1);
    EXPECT_EQ(t.doc.ElementCount(), 1);
    // Replacing an element needs nothing more.
    EXPECT_EQ(t.doc.UpdateTransformation(0, 2, 1, 0), 0);
    t.Reset();

    // Five loads through the two sets need 5 × 2 × 24 = 240 bytes, more than 200. The loads are
    // refused and the former ones stay.
    std::vector<double> f(5, 1.0), r(5, 50.0), x(5, 0.0);
    EXPECT_NE(t.doc.LoadsBudgetProblem(5), "");
    EXPECT_FALSE(t.doc.UpdatePoints(f, r, x));
    EXPECT_EQ(t.doc.Loads().resistances, before.resistances);

    DataSet many;
    many.freqs.assign(32767, 1.0);
    many.resistances.assign(32767, 50.0);
    many.reactances.assign(32767, 0.0);
    // Even at the full budget, 32767 loads through 32767 elements are far too large. The read is
    // refused, and the Z0, the loads, the chain, the flag and the hooks are all left as they were.
    t.doc.SetStepBudget(kStepDataBudgetBytes);
    EXPECT_FALSE(t.doc.LoadFromFile(75, 2, many, std::vector<Element>(32767)));
    EXPECT_EQ(t.doc.ElementCount(), 1);
    EXPECT_EQ(t.doc.CharacteristicImpedance(), 50);
    EXPECT_EQ(t.doc.Loads().resistances, before.resistances);
    EXPECT_FALSE(t.doc.IsDirty());
    EXPECT_EQ(t.counts, HookCounts{});
}

}  // namespace
}  // namespace vantorel
