#include "document/document.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

#include "calc/evaluation.h"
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
    store_.ClearArrays();
    UpdateAllTransformations();
    isDirty_ = true;
    Notify(true);
}

int Document::UpdateTransformation(int index, int type, double value, double value2) {
    Element element{type, value, value2};
    // Callers that know nothing of cables keep the cable an element has.
    if (index >= 0 && index < ElementCount())
        element.line = chain_[static_cast<size_t>(index)].line;
    return UpdateTransformation(index, element);
}

int Document::UpdateTransformation(int index, Element element) {
    // Only the line kinds have a cable; the others carry it ideal, so a
    // file never stores cable data for them.
    const std::optional<TransformationType> kind = element.Kind();
    // A cable the file could not hold (a velocity factor outside (0, 1], a
    // negative loss) is taken as ideal rather than stored.
    if (!kind || !IsLineTransformationType(*kind) || !IsValidLineProperties(element.line))
        element.line = {};
    if (index < 0 || index >= ElementCount()) {
        if (!AppendBudgetProblem().empty()) return -1;
        chain_.push_back(element);
        index = ElementCount() - 1;
    } else {
        chain_[static_cast<size_t>(index)] = element;
    }
    UpdateAllTransformations();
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
    chain_.erase(chain_.begin() + static_cast<std::ptrdiff_t>(index));
    // A stored test frequency belongs to its element, so it leaves with it.
    if (index < testFreqs_.size())
        testFreqs_.erase(testFreqs_.begin() + static_cast<std::ptrdiff_t>(index));
    UpdateAllTransformations();
    isDirty_ = true;
    Notify(true);
}

void Document::ClearTransformations() {
    chain_.clear();
}

void Document::ClearAllTransformations() {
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
    indexMap.resize(static_cast<size_t>(count));
    std::iota(indexMap.begin(), indexMap.end(), 0);
    if (to < from) {
        for (int i = to; i < from; ++i) indexMap[static_cast<size_t>(i)] = i + 1;
    } else {
        for (int i = from + 1; i <= to; ++i) indexMap[static_cast<size_t>(i)] = i - 1;
    }
    indexMap[static_cast<size_t>(from)] = to;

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

    UpdateAllTransformations();
    isDirty_ = true;
    Notify(false);
    return true;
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
    // Set 0 is kept by dividing and multiplying by Z0: a zero or non-finite
    // Z0 would destroy the loads, so it never reaches the store.
    if (!UsableZ0(z0)) return false;
    DataSet loads;
    store_.GetDataArraysForSet(0, loads, z0_);
    if (!KeepsLoads(loads, z0)) return false;
    z0_ = z0;
    store_.ClearArrays();
    store_.SetDataArraysForSet(0, loads, z0_);
    UpdateAllTransformations();
    isDirty_ = true;
    Notify(false);
    return true;
}

void Document::SetSwrCircle(double swr) {
    swrCircle_ = swr;
    bandSummaries_ = ComputeBandSummaries(store_, z0_, swrCircle_);
    isDirty_ = true;
    Notify(false);
}

void Document::UpdateAllTransformations() {
    for (size_t i = 0; i < chain_.size(); ++i) {
        if (!ComputeStep(store_, static_cast<int>(i), chain_[i], z0_)) break;
    }
    // The last step is the highest set, as if each step had dropped those
    // above it. With an empty chain this drops the steps of a former chain,
    // which would otherwise linger on the chart. (When a step could not be
    // computed the store holds fewer sets than that already.)
    store_.DropSetsAbove(ElementCount());
    bandSummaries_ = ComputeBandSummaries(store_, z0_, swrCircle_);
}

bool Document::LoadFromFile(double z0, double swrCircle, const DataSet& loadsOhms,
                            const std::vector<Element>& chain) {
    if (!StepBudgetProblem(loadsOhms.size(), chain.size(), stepBudget_).empty()) return false;
    z0_ = ChooseDocumentZ0(z0, loadsOhms).z0;
    swrCircle_ = ThroughField(swrCircle);
    store_.ClearArrays();
    store_.AddValueToArrays(loadsOhms, z0_);
    chain_ = chain;
    UpdateAllTransformations();
    MarkSaved();
    Notify(true);
    return true;
}

}  // namespace vantorel
