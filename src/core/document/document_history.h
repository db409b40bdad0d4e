#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "calc/data_set_store.h"
#include "calc/element.h"

namespace vantorel {

// The kinds of change a document can take back.
enum class ChangeKind {
    SetLoads,        // loads set by the load editor or an import
    ClearLoads,      // Clear All Frequencies
    EditElement,     // an Apply that changed an element in place
    TuneElement,     // a burst of tuning steps on one element
    InsertElement,   // an element appended (Apply, tuning)
    AppendElements,  // a whole network appended at once (matching)
    RemoveElement,   // an element deleted
    MoveElement,     // an element dragged to another row
    ClearElements,   // Clear All Transformations
    SetZ0,
    SetSwr,
    SetMarkers,  // a marker placed, moved or removed
};

// One change as the history keeps it: only the state on the other side of
// the change, never a copy of the document. Undo and redo both exchange the
// document's state with what the record holds, so the same record serves
// both directions and the values come back to the bit.
struct DocumentChange {
    ChangeKind kind = ChangeKind::SetLoads;
    std::string name;  // "Delete Shunt Capacitor", as the Edit menu shows it
    // Element kinds: the element's index. MoveElement: the row it now
    // occupies is `toIndex`, the one it came from `index`.
    int index = -1;
    int toIndex = -1;
    // InsertElement/RemoveElement: whether the element is in the chain now;
    // AppendElements: whether the network is (from `index` on).
    bool elementInChain = false;
    Element element;                // the element on the other side
    double testFreq = 0;            // its test frequency (editor state that travels with it)
    double number = 0;              // SetZ0, SetSwr: the value on the other side
    std::vector<Element> chain;     // ClearElements, AppendElements: the elements on the other side
    std::vector<double> testFreqs;  // ClearElements, AppendElements: their test frequencies
    DataSet loads;                  // SetLoads, ClearLoads: the loads (ohms) on the other side
    bool hasLoadSet = false;        // whether that side had a set 0 at all
    std::vector<double> markers;    // SetMarkers: the marker frequencies on the other side
    // Names this change among every change of the document's life (1, 2,
    // ...; given by the history): an undo and the redo of the same change
    // carry the same serial.
    std::uint64_t serial = 0;

    // The heap memory the record holds beyond its own size.
    size_t HeldBytes() const;
};

// What an undo or redo did to the chain, for those who show elements by
// their index (the element editors).
struct ChainEffect {
    enum class Kind {
        None,      // the chain is as it was
        Edited,    // element `index` has other values
        Inserted,  // an element is now at `index`; those from there moved up
        Removed,   // element `index` is gone; those after it moved down
        Moved,     // element `index` is now at `toIndex`
        Emptied,   // every element is gone
        Refilled,  // the chain came back from empty
        Cut,       // every element from `index` on is gone
        Extended,  // the elements from `index` on are new; none before moved
    };
    Kind kind = Kind::None;
    int index = -1;
    int toIndex = -1;
    // The serial of the change undone or redone: an element that one undo
    // or redo took out is the one that the reverse of the same change puts
    // back.
    std::uint64_t change = 0;
};

// Where every element index goes when the element at `from` is moved to
// `to` in a chain of `count` elements.
std::vector<int> MoveIndexMap(int from, int to, int count);

// The undo and redo stacks of one document, and where its saved state is.
// Records are appended after the current position (dropping what could be
// redone); a burst of tuning on one element extends the record on top
// instead, until the burst is ended.
class DocumentHistory {
  public:
    // Most records kept, and most memory they may hold (each change of
    // 32,767 loads keeps 786 kB); the oldest go first, the last one stays.
    static constexpr size_t kMaxRecords = 1000;
    static constexpr size_t kMaxHeldBytes = size_t{256} << 20;

    bool CanUndo() const { return position_ > 0; }
    bool CanRedo() const { return position_ < records_.size(); }
    const DocumentChange* NextUndo() const;
    const DocumentChange* NextRedo() const;
    DocumentChange* TakeUndo();  // moves the position back; null when none
    DocumentChange* TakeRedo();  // moves the position on; null when none

    // Gives the change its serial and puts it on top.
    void Push(DocumentChange change);
    // The record on top when it is still open for `kind` on element `index`
    // (a burst in progress, not the saved state): a further change of that
    // kind joins it rather than making a step of its own.
    DocumentChange* OpenRecord(ChangeKind kind, int index);
    void OpenBurst() { burstOpen_ = true; }
    void EndBurst() { burstOpen_ = false; }

    // The current state is the saved one.
    void MarkSaved() {
        savedAt_ = position_;
        burstOpen_ = false;
    }
    // True when the current state is the one last saved or read.
    bool AtSavedState() const { return savedAt_ && *savedAt_ == position_; }
    void Clear();

    size_t Size() const { return records_.size(); }
    size_t HeldBytes() const;

  private:
    void DropOldest();

    std::deque<DocumentChange> records_;
    size_t position_ = 0;  // records before it are done, from it on undone
    std::optional<size_t> savedAt_;
    bool burstOpen_ = false;
    std::uint64_t lastSerial_ = 0;
};

}  // namespace vantorel
