#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "document/document.h"
#include "document/document_file.h"

namespace vantorel {
namespace {

// What a saved file would hold, to the byte.
std::string Bytes(const Document& doc) {
    std::string bytes;
    EXPECT_TRUE(SerializeDocument(CaptureDocument(doc), bytes).ok());
    return bytes;
}

// Every computed step, to the bit (the file holds only the loads).
std::vector<double> Steps(const Document& doc) {
    std::vector<double> all;
    const DataSetStore& store = doc.Store();
    for (int s = 0; s <= store.HighestSet(); ++s) {
        for (size_t i = 0; i < store.PointCount(); ++i) {
            all.push_back(store.Freqs(s)[i]);
            all.push_back(store.Resistances(s)[i]);
            all.push_back(store.Reactances(s)[i]);
        }
    }
    return all;
}

void SetLoads(Document& doc, int count, double offset = 0) {
    std::vector<double> f, r, x;
    for (int i = 0; i < count; ++i) {
        f.push_back(100 + i);
        r.push_back(10 + 0.37 * i + offset);
        x.push_back(-28.75 + 0.11 * i);
    }
    doc.UpdatePoints(f, r, x);
}

// A document as read from a file: three loads, four elements, Z0 50, an SWR
// circle, and no history.
Document ReadDocument() {
    Document doc;
    DataSet loads;
    loads.freqs = {10, 20, 30};
    loads.resistances = {12.5, 30, 71};
    loads.reactances = {-28.75, 4, 17.5};
    // The line is on a real cable (RG-58-like), which every change keeps.
    const std::vector<Element> chain = {
        {0, 100, 0}, {3, 0.12, 0}, {4, 50, 0.3, LineProperties{0.66, 1.4, 0.02}}, {1, 22, 0}};
    EXPECT_TRUE(doc.LoadFromFile(50, 2, loads, chain));
    doc.SetTestFreq(1, 14);
    return doc;
}

struct UndoCase {
    const char* what;
    std::function<void(Document&)> change;
    const char* name;  // what the Edit menu names the step
};

// Every change the user can make, each taken back and made again: the file
// bytes and every computed step return to the bit, and the menu names it.
TEST(DocumentHistory, EveryChangeRoundTripsToTheByte) {
    const UndoCase cases[] = {
        {"loads", [](Document& d) { SetLoads(d, 5); }, "Set Loads"},
        {"clear loads", [](Document& d) { d.ClearAllFrequencies(); }, "Clear All Frequencies"},
        {"apply", [](Document& d) { d.UpdateTransformation(1, 3, 0.27, 0); },
         "Apply Shunt Inductor"},
        {"append", [](Document& d) { d.UpdateTransformation(-1, 2, 0.5, 0); },
         "Add Series Inductor"},
        {"append a network",
         [](Document& d) {
             d.AppendElements(
                 {{1, 47, 0}, {4, 50, 0.1, LineProperties{0.66, 1.4, 0.02}}, {3, 0.3, 0}},
                 "L-network (E24)");
             d.SetTestFreq(5, 21);
         },
         "Append L-network (E24)"},
        {"tune burst",
         [](Document& d) {
             for (double v : {0.13, 0.14, 0.15}) d.TuneTransformation(1, 3, v, 0);
         },
         "Tune Shunt Inductor"},
        {"tune a new element",
         [](Document& d) {
             const int index = d.TuneTransformation(-1, 0, 40, 0);
             d.TuneTransformation(index, 0, 44, 0);
         },
         "Add Series Capacitor"},
        {"delete", [](Document& d) { d.DeleteTransformation(2); }, "Delete Shunt Inductor"},
        {"tune the line on its cable",
         [](Document& d) {
             d.TuneTransformation(2, 4, 50, 0.31);
             d.TuneTransformation(2, 4, 50, 0.32);
             EXPECT_EQ(d.Chain()[2].line, (LineProperties{0.66, 1.4, 0.02}));
         },
         "Tune Transmission Line"},
        {"delete the line on its cable", [](Document& d) { d.DeleteTransformation(3); },
         "Delete Transmission Line"},
        {"move down",
         [](Document& d) {
             std::vector<int> map;
             d.MoveTransformation(1, 3, map);
         },
         "Move Series Capacitor"},
        {"move up",
         [](Document& d) {
             std::vector<int> map;
             d.MoveTransformation(4, 2, map);
         },
         "Move Shunt Capacitor"},
        {"clear chain", [](Document& d) { d.ClearAllTransformations(); },
         "Clear All Transformations"},
        {"Z0 typed",
         [](Document& d) {
             d.SetCharacteristicImpedance(7);
             d.SetCharacteristicImpedance(75);
         },
         "Change Characteristic Impedance"},
        {"SWR typed",
         [](Document& d) {
             d.SetSwrCircle(1);
             d.SetSwrCircle(1.5);
         },
         "Change SWR Circle"},
    };
    for (const UndoCase& c : cases) {
        SCOPED_TRACE(c.what);
        Document doc = ReadDocument();
        const std::string before = Bytes(doc);
        const std::vector<double> stepsBefore = Steps(doc);
        const std::vector<double> freqsBefore = doc.TestFreqs();
        c.change(doc);
        const std::string after = Bytes(doc);
        const std::vector<double> stepsAfter = Steps(doc);
        ASSERT_TRUE(after != before || stepsAfter != stepsBefore);
        EXPECT_EQ(doc.UndoName(), c.name);
        EXPECT_TRUE(doc.IsDirty());

        ASSERT_TRUE(doc.Undo());
        EXPECT_EQ(Bytes(doc), before);
        EXPECT_EQ(Steps(doc), stepsBefore);
        EXPECT_EQ(doc.TestFreq(1), freqsBefore[1]);
        EXPECT_FALSE(doc.CanUndo());  // a burst or a typed value is one step
        EXPECT_EQ(doc.RedoName(), c.name);
        EXPECT_FALSE(doc.IsDirty());  // back at the state read from the file

        EXPECT_EQ(doc.Chain(), ReadDocument().Chain());
        ASSERT_TRUE(doc.Redo());
        EXPECT_EQ(Bytes(doc), after);
        EXPECT_EQ(Steps(doc), stepsAfter);
        EXPECT_TRUE(doc.IsDirty());
        EXPECT_FALSE(doc.Redo());
    }
}

TEST(DocumentHistory, WalksBackAndForthThroughSeveralSteps) {
    Document doc = ReadDocument();
    std::vector<std::string> states = {Bytes(doc)};
    doc.TuneTransformation(0, 0, 120, 0);
    doc.TuneTransformation(0, 0, 140, 0);
    states.push_back(Bytes(doc));
    doc.DeleteTransformation(2);
    states.push_back(Bytes(doc));
    doc.ClearAllTransformations();
    states.push_back(Bytes(doc));
    SetLoads(doc, 7);
    states.push_back(Bytes(doc));

    for (size_t i = states.size() - 1; i > 0; --i) {
        ASSERT_TRUE(doc.Undo());
        EXPECT_EQ(Bytes(doc), states[i - 1]) << "undo to state " << i - 1;
    }
    EXPECT_FALSE(doc.Undo());
    for (size_t i = 1; i < states.size(); ++i) {
        ASSERT_TRUE(doc.Redo());
        EXPECT_EQ(Bytes(doc), states[i]) << "redo to state " << i;
    }
}

TEST(DocumentHistory, ChangedMarkFollowsTheSavedState) {
    Document doc = ReadDocument();
    doc.UpdateTransformation(-1, 0, 10, 0);
    doc.UpdateTransformation(-1, 0, 20, 0);
    doc.MarkSaved();  // saved with both appended
    doc.UpdateTransformation(-1, 0, 30, 0);
    struct Step {
        bool undo;
        bool dirty;
    };
    // Saving does not forget the history: undoing beyond the saved state
    // and coming back to it clears the mark again.
    for (const Step s : {Step{true, false}, Step{true, true}, Step{true, true}, Step{false, true},
                         Step{false, false}, Step{false, true}}) {
        ASSERT_TRUE(s.undo ? doc.Undo() : doc.Redo());
        EXPECT_EQ(doc.IsDirty(), s.dirty);
    }

    // A new change after undoing past the saved state makes that state
    // unreachable: no undo or redo clears the mark any more.
    doc.Undo();
    doc.Undo();
    doc.UpdateTransformation(1, 1, 5, 0);
    EXPECT_FALSE(doc.CanRedo());
    doc.Undo();
    EXPECT_TRUE(doc.IsDirty());
    doc.Redo();
    EXPECT_TRUE(doc.IsDirty());
}

TEST(DocumentHistory, BurstsEndAtEveryBoundary) {
    struct Case {
        const char* what;
        std::function<void(Document&)> between;
        int index2;  // element tuned second
        size_t steps;
    };
    const Case cases[] = {
        {"one burst", [](Document&) {}, 0, 1},
        {"burst ended", [](Document& d) { d.EndBurst(); }, 0, 2},
        {"another element", [](Document&) {}, 1, 2},
        {"saved between", [](Document& d) { d.MarkSaved(); }, 0, 2},
        {"other change between", [](Document& d) { d.SetSwrCircle(3); }, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document doc = ReadDocument();
        doc.TuneTransformation(0, 0, 110, 0);
        doc.TuneTransformation(0, 0, 120, 0);
        c.between(doc);
        doc.TuneTransformation(c.index2, doc.Chain()[static_cast<size_t>(c.index2)].type, 130, 0);
        size_t steps = 0;
        while (doc.Undo()) ++steps;
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(doc.Chain()[0].value, 100);
    }
}

TEST(DocumentHistory, NoOpChangesAreNoSteps) {
    Document doc = ReadDocument();
    doc.UpdateTransformation(0, 0, 100, 0);  // Apply of what is there
    doc.SetSwrCircle(2);
    doc.SetCharacteristicImpedance(50);
    doc.ClearTransformations();  // chain only, no flags
    Document empty;
    empty.ClearAllTransformations();
    empty.ClearAllFrequencies();
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_FALSE(empty.CanUndo());
}

TEST(DocumentHistory, UndoReportsWhatHappenedToTheChain) {
    using K = ChainEffect::Kind;
    struct Case {
        const char* what;
        std::function<void(Document&)> change;
        ChainEffect undo;
        ChainEffect redo;
    };
    const Case cases[] = {
        {"append",
         [](Document& d) { d.UpdateTransformation(-1, 1, 3, 0); },
         {K::Removed, 4, 4},
         {K::Inserted, 4, 4}},
        {"delete",
         [](Document& d) { d.DeleteTransformation(2); },
         {K::Inserted, 1, 1},
         {K::Removed, 1, 1}},
        {"apply",
         [](Document& d) { d.UpdateTransformation(2, 4, 50, 1); },
         {K::Edited, 2, 2},
         {K::Edited, 2, 2}},
        {"move",
         [](Document& d) {
             std::vector<int> map;
             d.MoveTransformation(1, 4, map);
         },
         {K::Moved, 3, 0},
         {K::Moved, 0, 3}},
        {"clear",
         [](Document& d) { d.ClearAllTransformations(); },
         {K::Refilled, -1, -1},
         {K::Emptied, -1, -1}},
        {"append a network",
         [](Document& d) {
             d.AppendElements({{1, 3, 0}, {2, 0.4, 0}}, "L-network");
         },
         {K::Cut, 4, 4},
         {K::Extended, 4, 4}},
        {"loads", [](Document& d) { SetLoads(d, 4); }, {K::None, -1, -1}, {K::None, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document doc = ReadDocument();
        c.change(doc);
        const auto undo = doc.Undo();
        ASSERT_TRUE(undo);
        EXPECT_EQ(undo->kind, c.undo.kind);
        EXPECT_EQ(undo->index, c.undo.index);
        EXPECT_EQ(undo->toIndex, c.undo.toIndex);
        const auto redo = doc.Redo();
        ASSERT_TRUE(redo);
        EXPECT_EQ(redo->kind, c.redo.kind);
        EXPECT_EQ(redo->index, c.redo.index);
        EXPECT_EQ(redo->toIndex, c.redo.toIndex);
    }
}

TEST(DocumentHistory, ReadingAFileForgetsTheHistory) {
    Document doc = ReadDocument();
    doc.DeleteTransformation(1);
    const Document other = ReadDocument();
    EXPECT_TRUE(doc.LoadFromFile(50, 2, other.Loads(), other.Chain()));
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_FALSE(doc.IsDirty());
}

// Element edits are kept as the element alone: 200 of them on a document of
// 32,767 loads hold a few kilobytes, not 200 copies of the loads; a change
// of the loads holds the former loads once.
TEST(DocumentHistory, StepsHoldWhatChangedNotTheDocument) {
    Document doc;
    SetLoads(doc, 32767);
    for (int i = 0; i < 3; ++i) doc.UpdateTransformation(-1, i, 1 + i, 0);
    const size_t afterLoads = doc.HistoryBytes();
    const size_t loadsBytes = 32767 * 3 * sizeof(double);
    EXPECT_LT(afterLoads, 64 * 1024u);  // the first loads replaced none
    for (int i = 0; i < 200; ++i) {
        doc.TuneTransformation(i % 3, i % 3, 2 + i, 0);
        doc.EndBurst();
    }
    EXPECT_LT(doc.HistoryBytes() - afterLoads, 200 * 1024u);
    SetLoads(doc, 32767, 1);
    const size_t withLoads = doc.HistoryBytes();
    EXPECT_GE(withLoads - afterLoads, loadsBytes);
    EXPECT_LT(withLoads - afterLoads, loadsBytes + 300 * 1024u);
}

// Re-evaluating from the tuned element gives every step exactly as a
// document that evaluates the whole final chain at once.
TEST(DocumentHistory, TuningEvaluatesLikeAFullEvaluation) {
    const std::vector<Element> chain = {{0, 47, 0},    {1, 12, 0},   {2, 0.2, 0},
                                        {3, 0.5, 0},   {4, 75, 0.4}, {5, 50, 0.1},
                                        {6, 50, 0.12}, {7, 60, 0.2}, {8, 40, 0.05}};
    for (size_t k = 0; k < chain.size(); ++k) {
        SCOPED_TRACE(k);
        Document tuned;
        SetLoads(tuned, 61);
        for (const Element& e : chain) tuned.UpdateTransformation(-1, e.type, e.value, e.value2);
        std::vector<Element> final = chain;
        for (double factor : {1.01, 1.0201, 0.99}) {
            final[k].value = chain[k].value * factor;
            tuned.TuneTransformation(static_cast<int>(k), final[k].type, final[k].value,
                                     final[k].value2);
        }
        Document full;
        SetLoads(full, 61);
        DataSet loads = full.Loads();
        ASSERT_TRUE(full.LoadFromFile(50, 0, loads, final));
        EXPECT_EQ(Steps(tuned), Steps(full));
        tuned.Undo();
        EXPECT_EQ(tuned.Chain(), chain);
    }
}

}  // namespace
}  // namespace vantorel

namespace vantorel {
namespace {

// However many changes are made, the history keeps at most its number of
// records and its memory; the oldest go, and the saved state with them.
TEST(DocumentHistory, KeepsAtMostItsLimits) {
    Document doc = ReadDocument();
    for (size_t i = 0; i < DocumentHistory::kMaxRecords + 5; ++i) {
        doc.UpdateTransformation(0, 0, 101 + static_cast<double>(i), 0);
    }
    size_t steps = 0;
    while (doc.Undo()) ++steps;
    EXPECT_EQ(steps, DocumentHistory::kMaxRecords);
    EXPECT_EQ(doc.Chain()[0].value, 105);  // the five oldest are gone
    EXPECT_TRUE(doc.IsDirty());            // and with them the state read

    Document big;
    const size_t loadBytes = 32767 * 3 * sizeof(double);
    const size_t changes = DocumentHistory::kMaxHeldBytes / loadBytes + 10;
    for (size_t i = 0; i < changes; ++i) SetLoads(big, 32767, static_cast<double>(i));
    EXPECT_LE(big.HistoryBytes(), DocumentHistory::kMaxHeldBytes);
    EXPECT_GT(big.HistoryBytes(), DocumentHistory::kMaxHeldBytes - 2 * loadBytes);
}

}  // namespace
}  // namespace vantorel
