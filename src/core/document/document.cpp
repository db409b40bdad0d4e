#include "document/document.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

#include "calc/evaluation.h"
#include "calc/transformation_type.h"
#include "calc/vector_state.h"
#include "document/marker_block.h"
#include "text/number_text.h"

namespace vantorel {

namespace {

// Ascending frequency with NaN after every number, so the order is a strict
// weak order whatever the user typed.
bool FreqLess(double a, double b) {
    return !std::isnan(a) && (std::isnan(b) || a < b);
}

bool UsableZ0(double z0) {
    return z0 != 0 && std::isfinite(z0);
}

// Whether the loads (ohms) survive being held normalised to z0: every finite
// value must divide to a finite one, and a normal one to a normal double (a
// value that is itself subnormal only to a non-zero one). A Z0 of 1e-320
// would turn 50 ohms into infinity and 1e300 would flush 1e-20 ohms to
// zero, and the next Z0 could not bring them back.
bool KeepsLoads(const DataSet& loads, double z0) {
    if (!UsableZ0(z0)) return false;
    auto keeps = [z0](const std::vector<double>& values) {
        return std::all_of(values.begin(), values.end(), [z0](double v) {
            if (!std::isfinite(v) || v == 0) return true;
            const double q = v / z0;
            return std::isnormal(v) ? std::isnormal(q) : std::isfinite(q) && q != 0;
        });
    };
    return keeps(loads.resistances) && keeps(loads.reactances);
}

// A value as it comes back from its text field: general number text, read
// leniently. The window's fields hold Z0 and the SWR circle as text, so a
// document read here must end with what the window would have.
double ThroughField(double v) {
    return LenientRead(GeneralNumberText(v));
}

void Permute(std::vector<double>& values, const std::vector<size_t>& order) {
    std::vector<double> sorted(order.size());
    for (size_t i = 0; i < order.size(); ++i) sorted[i] = values[order[i]];
    values = std::move(sorted);
}

}  // namespace

DocumentZ0 ChooseDocumentZ0(double fileZ0, const DataSet& loadsOhms) {
    DocumentZ0 choice;
    const double asShown = ThroughField(fileZ0);
    if (KeepsLoads(loadsOhms, asShown)) {
        choice.z0 = asShown;
        return choice;
    }
    choice.substituted = true;
    choice.z0 = KeepsLoads(loadsOhms, kDefaultImpedanceOhms) ? kDefaultImpedanceOhms : 1.0;
    choice.reason = "the characteristic impedance it holds, " + GeneralNumberText(fileZ0) +
                    " ohms, cannot be used (" +
                    (UsableZ0(asShown) ? "its loads would overflow or vanish when normalised to it"
                                       : "it must be a finite number other than 0") +
                    "); " + GeneralNumberText(choice.z0) + " ohms is used instead";
    return choice;
}

Document::Document() = default;

void Document::MarkSaved() {
    isDirty_ = false;
    wasDirty_ = true;
    history_.MarkSaved();
}

namespace {

std::string ElementChangeName(const char* verb, int type) {
    return std::string(verb) + " " +
           std::string(type == element_code::kTwoPort ? "Two-Port" : TransformationName(type));
}

}  // namespace

void Document::Record(DocumentChange change) {
    history_.Push(std::move(change));
}

DocumentChange Document::LoadsRecord(ChangeKind kind, const char* name) const {
    DocumentChange change;
    change.kind = kind;
    change.name = name;
    change.hasLoadSet = store_.SetCount() > 0;
    if (change.hasLoadSet) change.loads = Loads();
    return change;
}

void Document::RecordTypedValue(ChangeKind kind, const char* name, double former) {
    // Typing a value is one step, however many keys it takes: the keys
    // after the first join its record until the field is left.
    if (history_.OpenRecord(kind, -1) == nullptr) {
        DocumentChange change;
        change.kind = kind;
        change.name = name;
        change.number = former;
        Record(std::move(change));
    }
    history_.OpenBurst();
}

void Document::RestoreLoads(DataSet& loads, bool& hasLoadSet) {
    const bool had = store_.SetCount() > 0;
    DataSet current;
    if (had) current = Loads();
    store_.ClearArrays();
    // The loads were sorted when they were first set, and the store keeps
    // the ohms as given: they come back to the bit.
    if (hasLoadSet) store_.AddValueToArrays(loads, z0_);
    loads = std::move(current);
    hasLoadSet = had;
}

std::string Document::UndoName() const {
    const DocumentChange* change = history_.NextUndo();
    return change != nullptr ? change->name : std::string();
}

std::string Document::RedoName() const {
    const DocumentChange* change = history_.NextRedo();
    return change != nullptr ? change->name : std::string();
}

std::uint64_t Document::UndoSerial() const {
    const DocumentChange* change = history_.NextUndo();
    return change != nullptr ? change->serial : 0;
}

std::optional<ChainEffect> Document::Undo() {
    return Revisit(history_.TakeUndo());
}

std::optional<ChainEffect> Document::Redo() {
    return Revisit(history_.TakeRedo());
}

std::optional<ChainEffect> Document::Revisit(DocumentChange* change) {
    if (change == nullptr) return std::nullopt;
    ChainEffect effect = Exchange(*change);
    effect.change = change->serial;
    isDirty_ = !history_.AtSavedState();
    if (change->kind == ChangeKind::SetMarkers) {
        // Nothing but the markers moved: no re-evaluation, no new list.
        if (onMarkersChanged) onMarkersChanged();
        if (onRepaint) onRepaint();
    } else {
        Notify(true);
    }
    return effect;
}

ChainEffect Document::Exchange(DocumentChange& change) {
    ChainEffect effect;
    switch (change.kind) {
        case ChangeKind::SetLoads:
        case ChangeKind::ClearLoads:
            RestoreLoads(change.loads, change.hasLoadSet);
            EvaluateFrom(0);
            break;
        case ChangeKind::EditElement:
        case ChangeKind::TuneElement: {
            const int index = change.index;
            const Element current = chain_[static_cast<size_t>(index)];
            const double currentFreq = TestFreq(index);
            SetTestFreq(index, change.testFreq);
            WriteElement(index, change.element);
            change.element = current;
            change.testFreq = currentFreq;
            effect = {ChainEffect::Kind::Edited, index, index};
            break;
        }
        case ChangeKind::InsertElement:
        case ChangeKind::RemoveElement: {
            const auto index = static_cast<size_t>(change.index);
            if (change.elementInChain) {
                change.element = chain_[index];
                change.testFreq = TestFreq(change.index);
                RemoveElement(index);
                effect = {ChainEffect::Kind::Removed, change.index, change.index};
            } else {
                InsertElement(index, change.element, change.testFreq);
                effect = {ChainEffect::Kind::Inserted, change.index, change.index};
            }
            change.elementInChain = !change.elementInChain;
            EvaluateFrom(change.index);
            break;
        }
        case ChangeKind::AppendElements: {
            const auto first = static_cast<size_t>(change.index);
            if (change.elementInChain) {
                change.chain.assign(chain_.begin() + change.index, chain_.end());
                change.testFreqs.clear();
                for (size_t i = first; i < chain_.size(); ++i)
                    change.testFreqs.push_back(TestFreq(static_cast<int>(i)));
                chain_.resize(first);
                if (testFreqs_.size() > first) testFreqs_.resize(first);
                effect = {ChainEffect::Kind::Cut, change.index, change.index};
            } else {
                for (size_t i = 0; i < change.chain.size(); ++i)
                    InsertElement(first + i, change.chain[i], change.testFreqs[i]);
                change.chain.clear();
                change.testFreqs.clear();
                effect = {ChainEffect::Kind::Extended, change.index, change.index};
            }
            change.elementInChain = !change.elementInChain;
            EvaluateFrom(change.index);
            break;
        }
        case ChangeKind::MoveElement:
            MoveElement(change.toIndex, change.index);
            effect = {ChainEffect::Kind::Moved, change.toIndex, change.index};
            std::swap(change.index, change.toIndex);
            EvaluateFrom(std::min(change.index, change.toIndex));
            break;
        case ChangeKind::ClearElements:
            std::swap(chain_, change.chain);
            std::swap(testFreqs_, change.testFreqs);
            effect.kind = chain_.empty() ? ChainEffect::Kind::Emptied : ChainEffect::Kind::Refilled;
            EvaluateFrom(0);
            break;
        case ChangeKind::SetZ0: {
            const double current = z0_;
            ApplyZ0(change.number);
            change.number = current;
            break;
        }
        case ChangeKind::SetSwr:
            std::swap(swrCircle_, change.number);
            summariesStale_ = true;
            break;
        case ChangeKind::SetMarkers:
            std::swap(markers_, change.markers);
            break;
    }
    return effect;
}

void Document::Notify(bool chainChanged) {
    if (chainChanged && onChainChanged) onChainChanged();
    if (onResultsChanged) onResultsChanged();
    if (onRepaint) onRepaint();
}

bool Document::UpdatePoints(std::vector<double>& freqs, std::vector<double>& resistances,
                            std::vector<double>& reactances) {
    const size_t n = freqs.size();
    if (!LoadsBudgetProblem(n).empty()) return false;
    resistances.resize(n, 0.0);
    reactances.resize(n, 0.0);
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&freqs](size_t a, size_t b) { return FreqLess(freqs[a], freqs[b]); });
    Permute(freqs, order);
    Permute(resistances, order);
    Permute(reactances, order);

    DataSet loads;
    loads.freqs = freqs;
    loads.resistances = resistances;
    loads.reactances = reactances;
    Record(LoadsRecord(ChangeKind::SetLoads, "Set Loads"));
    store_.ClearArrays();
    store_.AddValueToArrays(loads, z0_);
    UpdateAllTransformations();
    isDirty_ = true;
    Notify(false);
    return true;
}

DataSet Document::Loads() const {
    DataSet loads;
    store_.GetFreqArrays(loads, z0_);
    return loads;
}

void Document::ClearAllFrequencies() {
    if (store_.SetCount() > 0) Record(LoadsRecord(ChangeKind::ClearLoads, "Clear All Frequencies"));
    store_.ClearArrays();
    UpdateAllTransformations();
    isDirty_ = true;
    Notify(true);
}

int Document::AppendElement(const Element& element) {
    if (!AppendBudgetProblem().empty()) return -1;
    chain_.push_back(element);
    const int index = ElementCount() - 1;
    DocumentChange change;
    change.kind = ChangeKind::InsertElement;
    change.name = ElementChangeName("Add", element.type);
    change.index = index;
    change.elementInChain = true;
    Record(std::move(change));
    EvaluateFrom(index);
    return index;
}

int Document::InsertTransformation(int index, Element element) {
    if (index < 0 || index > ElementCount() || !AppendBudgetProblem().empty()) return -1;
    StorableCable(element);
    InsertElement(static_cast<size_t>(index), element, 0);
    DocumentChange change;
    change.kind = ChangeKind::InsertElement;
    change.name = ElementChangeName("Add", element.type);
    change.index = index;
    change.elementInChain = true;
    Record(std::move(change));
    EvaluateFrom(index);
    isDirty_ = true;
    Notify(true);
    return index;
}

void Document::WriteElement(int index, const Element& element) {
    chain_[static_cast<size_t>(index)] = element;
    EvaluateFrom(index);
}

Element Document::WithCable(int index, Element element) const {
    // Callers that know nothing of cables or losses keep the cable and the
    // losses an element has; a two-port edited by its values keeps its table.
    if (index >= 0 && index < ElementCount()) {
        const Element& former = chain_[static_cast<size_t>(index)];
        element.line = former.line;
        element.loss = former.loss;
        if (element.IsTwoPort() && former.IsTwoPort()) element.twoPort = former.twoPort;
    }
    return element;
}

void Document::StorableCable(Element& element) {
    // Only the line kinds have a cable; the others carry it ideal, so a
    // file never stores cable data for them. A cable the file could not
    // hold (a velocity factor outside (0, 1], a negative loss) is taken as
    // ideal rather than stored.
    const std::optional<TransformationType> kind = element.Kind();
    if (!kind || !IsLineTransformationType(*kind) || !IsValidLineProperties(element.line))
        element.line = {};
    // Likewise the losses: only capacitors and inductors have them.
    if (!kind || !IsLumpedTransformationType(*kind) || !IsValidPartLoss(element.loss))
        element.loss = {};
}

int Document::UpdateTransformation(int index, int type, double value, double value2) {
    return UpdateTransformation(index, WithCable(index, Element{type, value, value2}));
}

int Document::UpdateTransformation(int index, Element element) {
    StorableCable(element);
    if (index < 0 || index >= ElementCount()) {
        index = AppendElement(element);
        if (index < 0) return -1;
    } else {
        const Element& former = chain_[static_cast<size_t>(index)];
        // An Apply that changes nothing is no step to take back.
        if (!(former == element)) {
            DocumentChange change;
            change.kind = ChangeKind::EditElement;
            change.name = ElementChangeName("Apply", element.type);
            change.index = index;
            change.element = former;
            change.testFreq = TestFreq(index);
            Record(std::move(change));
        }
        WriteElement(index, element);
    }
    isDirty_ = true;
    Notify(true);
    return index;
}

int Document::AppendElements(const std::vector<Element>& network, const std::string& networkName) {
    if (network.empty() ||
        !StepBudgetProblem(store_.PointCount(), chain_.size() + network.size(), stepBudget_)
             .empty())
        return -1;
    const int first = ElementCount();
    for (Element element : network) {
        StorableCable(element);
        chain_.push_back(element);
    }
    DocumentChange change;
    change.kind = ChangeKind::AppendElements;
    change.name = "Append " + networkName;
    change.index = first;
    change.elementInChain = true;
    Record(std::move(change));
    EvaluateFrom(first);
    isDirty_ = true;
    Notify(true);
    return ElementCount() - 1;
}

int Document::TuneTransformation(int index, int type, double value, double value2) {
    return TuneTransformation(index, WithCable(index, Element{type, value, value2}));
}

int Document::TuneTransformation(int index, Element element) {
    StorableCable(element);
    if (index < 0 || index >= ElementCount()) {
        index = AppendElement(element);
        if (index < 0) return -1;
    } else {
        if (history_.OpenRecord(ChangeKind::TuneElement, index) == nullptr) {
            DocumentChange change;
            change.kind = ChangeKind::TuneElement;
            change.name = ElementChangeName("Tune", element.type);
            change.index = index;
            change.element = chain_[static_cast<size_t>(index)];
            change.testFreq = TestFreq(index);
            Record(std::move(change));
        }
        WriteElement(index, element);
    }
    history_.OpenBurst();
    isDirty_ = true;
    Notify(true);
    return index;
}

bool Document::GetTransformationInfo(int index, int& type, double& value, double& value2) const {
    if (index < 0 || index >= ElementCount()) return false;
    const Element& e = chain_[static_cast<size_t>(index)];
    type = e.type;
    value = e.value;
    value2 = e.value2;
    return true;
}

void Document::DeleteTransformation(int row) {
    if (row < 1 || row > ElementCount()) return;
    const size_t index = static_cast<size_t>(row - 1);
    DocumentChange change;
    change.kind = ChangeKind::RemoveElement;
    change.name = ElementChangeName("Delete", chain_[index].type);
    change.index = row - 1;
    change.element = chain_[index];
    change.testFreq = TestFreq(row - 1);
    change.elementInChain = false;
    Record(std::move(change));
    RemoveElement(index);
    EvaluateFrom(row - 1);
    isDirty_ = true;
    Notify(true);
}

void Document::RemoveElement(size_t index) {
    chain_.erase(chain_.begin() + static_cast<std::ptrdiff_t>(index));
    // A stored test frequency belongs to its element, so it leaves with it.
    if (index < testFreqs_.size())
        testFreqs_.erase(testFreqs_.begin() + static_cast<std::ptrdiff_t>(index));
}

void Document::InsertElement(size_t index, const Element& element, double testFreq) {
    chain_.insert(chain_.begin() + static_cast<std::ptrdiff_t>(index), element);
    EnsureTestFreqs(static_cast<int>(index));
    testFreqs_.insert(testFreqs_.begin() + static_cast<std::ptrdiff_t>(index), testFreq);
}

void Document::ClearTransformations() {
    chain_.clear();
}

void Document::ClearAllTransformations() {
    if (!chain_.empty()) {
        DocumentChange change;
        change.kind = ChangeKind::ClearElements;
        change.name = "Clear All Transformations";
        change.chain = std::move(chain_);
        change.testFreqs = std::move(testFreqs_);
        testFreqs_.clear();
        Record(std::move(change));
    }
    chain_.clear();
    UpdateAllTransformations();
    isDirty_ = true;
    Notify(true);
}

bool Document::MoveTransformation(int fromRow, int toRow, std::vector<int>& indexMap) {
    const int count = ElementCount();
    if (fromRow < 1 || toRow < 1 || fromRow == toRow || fromRow > count || toRow > count)
        return false;
    const int from = fromRow - 1;
    const int to = toRow - 1;
    indexMap = MoveIndexMap(from, to, count);
    DocumentChange change;
    change.kind = ChangeKind::MoveElement;
    change.name = ElementChangeName("Move", chain_[static_cast<size_t>(from)].type);
    change.index = from;
    change.toIndex = to;
    Record(std::move(change));
    MoveElement(from, to);
    EvaluateFrom(std::min(from, to));
    isDirty_ = true;
    Notify(false);
    return true;
}

void Document::MoveElement(int from, int to) {
    auto move = [from, to](auto& list) {
        const auto first = list.begin();
        if (to < from)
            std::rotate(first + to, first + from, first + from + 1);
        else
            std::rotate(first + from, first + from + 1, first + to + 1);
    };
    move(chain_);
    // Test frequencies follow their elements; make room for both places.
    EnsureTestFreqs(std::max(from, to) + 1);
    move(testFreqs_);
}

void Document::SetTestFreq(int index, double freq) {
    if (index < 0) return;
    EnsureTestFreqs(index + 1);
    testFreqs_[static_cast<size_t>(index)] = freq;
}

double Document::TestFreq(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= testFreqs_.size()) return 0;
    return testFreqs_[static_cast<size_t>(index)];
}

void Document::EnsureTestFreqs(int count) {
    if (count > 0 && testFreqs_.size() < static_cast<size_t>(count))
        testFreqs_.resize(static_cast<size_t>(count), 0.0);
}

std::string Document::LoadsBudgetProblem(size_t loads) const {
    return StepBudgetProblem(loads, chain_.size(), stepBudget_);
}

std::string Document::AppendBudgetProblem() const {
    return StepBudgetProblem(store_.PointCount(), chain_.size() + 1, stepBudget_);
}

bool Document::SetCharacteristicImpedance(double z0) {
    const double former = z0_;
    if (!ApplyZ0(z0)) return false;
    if (former != z0)
        RecordTypedValue(ChangeKind::SetZ0, "Change Characteristic Impedance", former);
    isDirty_ = true;
    Notify(false);
    return true;
}

bool Document::ApplyZ0(double z0) {
    // Set 0 is kept by dividing and multiplying by Z0: a zero or non-finite
    // Z0 would destroy the loads, so it never reaches the store.
    if (!UsableZ0(z0)) return false;
    DataSet loads;
    store_.GetDataArraysForSet(0, loads, z0_);
    if (!KeepsLoads(loads, z0)) return false;
    z0_ = z0;
    store_.ClearArrays();
    store_.SetDataArraysForSet(0, loads, z0_);
    EvaluateFrom(0);
    return true;
}

void Document::SetSwrCircle(double swr) {
    // Bit-wise: a NaN typed twice is no change either.
    if (!(swr == swrCircle_ || (std::isnan(swr) && std::isnan(swrCircle_))))
        RecordTypedValue(ChangeKind::SetSwr, "Change SWR Circle", swrCircle_);
    swrCircle_ = swr;
    summariesStale_ = true;
    isDirty_ = true;
    Notify(false);
}

const std::vector<BandSummary>& Document::BandSummaries() const {
    FinishEvaluation();
    if (summariesStale_) {
        bandSummaries_ = ComputeBandSummaries(store_, z0_, swrCircle_);
        AddTransducerLoss(bandSummaries_, store_, chain_, z0_);
        summariesStale_ = false;
    }
    return bandSummaries_;
}

void Document::EvaluateFrom(int first) {
    // Steps a pending evaluation has not reached yet are as stale as those
    // of this change.
    if (pendingFrom_ >= 0) first = std::min(first, pendingFrom_);
    pendingFrom_ = -1;
    const int start = std::clamp(first, 0, std::max(store_.HighestSet(), 0));
    summariesStale_ = true;
    // A shorter chain's surplus steps go now; a longer chain is evaluated at
    // once, so every step the chain has is always in the store.
    if (store_.HighestSet() > ElementCount()) store_.DropSetsAbove(ElementCount());
    const uint64_t work =
        static_cast<uint64_t>(store_.PointCount()) * (chain_.size() - static_cast<size_t>(start));
    if (evaluationSlice_ > 0 && work > evaluationSlice_ && store_.HighestSet() == ElementCount()) {
        pendingFrom_ = start;
        pendingStart_ = start;
        return;
    }
    pendingFrom_ = start;
    FinishEvaluation();
}

bool Document::EvaluateSlice(uint64_t pointSteps) const {
    if (pendingFrom_ < 0) return false;
    // Evaluation is entered from menu commands, editors and timers, after
    // toolkit code that may leave the vector registers in the slow state.
    ClearUpperVectorState();
    const uint64_t points = std::max<uint64_t>(store_.PointCount(), 1);
    uint64_t done = 0;
    auto i = static_cast<size_t>(pendingFrom_);
    for (; i < chain_.size() && (done == 0 || done + points <= pointSteps); ++i, done += points) {
        if (!ComputeStep(store_, static_cast<int>(i), chain_[i], z0_)) {
            i = chain_.size();
            break;
        }
    }
    summariesStale_ = true;
    if (i < chain_.size()) {
        pendingFrom_ = static_cast<int>(i);
        return true;
    }
    pendingFrom_ = -1;
    // The last step is the highest set, as if each step had dropped those
    // above it. With an empty chain this drops the steps of a former chain,
    // which would otherwise linger on the chart. (When a step could not be
    // computed the store holds fewer sets than that already.)
    store_.DropSetsAbove(ElementCount());
    return false;
}

void Document::FinishEvaluation() const {
    while (EvaluateSlice(UINT64_MAX)) {
    }
}

bool Document::ContinueEvaluation() {
    return EvaluateSlice(evaluationSlice_);
}

double Document::EvaluationProgress() const {
    if (pendingFrom_ < 0) return 1;
    const double all = static_cast<double>(chain_.size()) - pendingStart_;
    return all > 0 ? (pendingFrom_ - pendingStart_) / all : 1;
}

bool Document::SetMarkers(const std::vector<double>& markersMHz, const std::string& name) {
    if (markersMHz.size() > kMaxMarkers ||
        !std::all_of(markersMHz.begin(), markersMHz.end(), IsMarkerFrequency))
        return false;
    if (markersMHz == markers_) return true;
    DocumentChange change;
    change.kind = ChangeKind::SetMarkers;
    change.name = name;
    change.markers = markers_;
    Record(std::move(change));
    markers_ = markersMHz;
    isDirty_ = true;
    if (onMarkersChanged) onMarkersChanged();
    if (onRepaint) onRepaint();
    return true;
}

bool Document::LoadFromFile(double z0, double swrCircle, const DataSet& loadsOhms,
                            const std::vector<Element>& chain,
                            const std::vector<double>& markersMHz) {
    if (!StepBudgetProblem(loadsOhms.size(), chain.size(), stepBudget_).empty()) return false;
    if (markersMHz.size() > kMaxMarkers ||
        !std::all_of(markersMHz.begin(), markersMHz.end(), IsMarkerFrequency))
        return false;
    z0_ = ChooseDocumentZ0(z0, loadsOhms).z0;
    swrCircle_ = ThroughField(swrCircle);
    store_.ClearArrays();
    store_.AddValueToArrays(loadsOhms, z0_);
    chain_ = chain;
    markers_ = markersMHz;
    UpdateAllTransformations();
    // Another document now: what was done to the former one cannot be
    // taken back into this one.
    history_.Clear();
    MarkSaved();
    if (onMarkersChanged) onMarkersChanged();
    Notify(true);
    return true;
}

}  // namespace vantorel
