#include "document/document_history.h"

#include <numeric>
#include <utility>

namespace vantorel {

size_t DocumentChange::HeldBytes() const {
    auto doubles = [](const std::vector<double>& v) { return v.capacity() * sizeof(double); };
    return name.capacity() + chain.capacity() * sizeof(Element) + doubles(testFreqs) +
           doubles(loads.freqs) + doubles(loads.resistances) + doubles(loads.reactances) +
           doubles(markers);
}

std::vector<int> MoveIndexMap(int from, int to, int count) {
    std::vector<int> map(static_cast<size_t>(count < 0 ? 0 : count));
    std::iota(map.begin(), map.end(), 0);
    if (from < 0 || to < 0 || from >= count || to >= count) return map;
    if (to < from) {
        for (int i = to; i < from; ++i) map[static_cast<size_t>(i)] = i + 1;
    } else {
        for (int i = from + 1; i <= to; ++i) map[static_cast<size_t>(i)] = i - 1;
    }
    map[static_cast<size_t>(from)] = to;
    return map;
}

const DocumentChange* DocumentHistory::NextUndo() const {
    return CanUndo() ? &records_[position_ - 1] : nullptr;
}

const DocumentChange* DocumentHistory::NextRedo() const {
    return CanRedo() ? &records_[position_] : nullptr;
}

DocumentChange* DocumentHistory::TakeUndo() {
    burstOpen_ = false;
    if (!CanUndo()) return nullptr;
    return &records_[--position_];
}

DocumentChange* DocumentHistory::TakeRedo() {
    burstOpen_ = false;
    if (!CanRedo()) return nullptr;
    return &records_[position_++];
}

void DocumentHistory::Push(DocumentChange change) {
    // What could be redone is another future: it goes, and with it a saved
    // state that only a redo could have reached.
    records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(position_), records_.end());
    if (savedAt_ && *savedAt_ > position_) savedAt_.reset();
    change.serial = ++lastSerial_;
    records_.push_back(std::move(change));
    ++position_;
    burstOpen_ = false;
    // Undo and redo exchange what records hold, so their sizes are summed
    // afresh: a thousand small sums per recorded change.
    while (records_.size() > 1 && (records_.size() > kMaxRecords || HeldBytes() > kMaxHeldBytes))
        DropOldest();
}

void DocumentHistory::DropOldest() {
    records_.pop_front();
    --position_;
    if (savedAt_) {
        if (*savedAt_ == 0)
            savedAt_.reset();
        else
            --*savedAt_;
    }
}

DocumentChange* DocumentHistory::OpenRecord(ChangeKind kind, int index) {
    // A record the saved state sits on top of must stay as it was saved:
    // extending it would make undoing back to the saved state impossible.
    if (!burstOpen_ || position_ == 0 || position_ != records_.size() || AtSavedState())
        return nullptr;
    DocumentChange& top = records_.back();
    if (top.index != index) return nullptr;
    const bool joins = top.kind == kind ||
                       // Tuning a new element appends it once; the steps
                       // after that belong to the same record.
                       (kind == ChangeKind::TuneElement && top.kind == ChangeKind::InsertElement &&
                        top.elementInChain);
    return joins ? &top : nullptr;
}

void DocumentHistory::Clear() {
    records_.clear();
    position_ = 0;
    savedAt_.reset();
    burstOpen_ = false;
}

size_t DocumentHistory::HeldBytes() const {
    size_t bytes = 0;
    for (const DocumentChange& change : records_) bytes += sizeof(change) + change.HeldBytes();
    return bytes;
}

}  // namespace vantorel
