#include "report/report_caption.h"

#include <optional>

#include "band/band_summary.h"
#include "calc/transformation_type.h"
#include "document/document.h"
#include "text/number_text.h"

namespace vantorel {

namespace {

std::string Name(int code) {
    return std::string(TransformationName(code));
}

}  // namespace

std::string ElementCaptionText(const Element& element) {
    const std::optional<TransformationType> kind = element.Kind();
    if (!kind) return ElementRowText(element);
    switch (*kind) {
        case TransformationType::kSeriesCapacitor:
        case TransformationType::kShuntCapacitor:
            return Name(element.type) + ' ' + CapacitanceText(element.value) +
                   PartLossText(element.loss);
        case TransformationType::kSeriesInductor:
        case TransformationType::kShuntInductor:
            return Name(element.type) + ' ' + InductanceText(element.value) +
                   PartLossText(element.loss);
        case TransformationType::kSeriesResistor:
        case TransformationType::kShuntResistor:
            return Name(element.type) + ' ' + GeneralNumberText(element.value) + " \u03A9";
        case TransformationType::kIdealTransformer:
            return ElementRowText(element);
        default:
            break;
    }
    // A line's impedance is a round figure the user chose; its length is a
    // result of design and tuning.
    return Name(element.type) + ' ' + GeneralNumberText(element.value) + " \u03A9, " +
           EngineeringText(element.value2, "m") + LineCableText(element.line);
}

std::string PageNumberText(int page, int pages) {
    return "Page " + std::to_string(page) + " of " + std::to_string(pages);
}

std::vector<std::string> ReportCaption(const Document& document, std::string_view name,
                                       std::string_view date, int step) {
    std::vector<std::string> lines;
    lines.emplace_back(name);
    lines.push_back("Printed " + std::string(date));
    const double swr = document.SwrCircle();
    const std::vector<Element>& chain = document.Chain();
    std::string settings = "Z0 " + GeneralNumberText(document.CharacteristicImpedance()) +
                           " \u03A9" + ", SWR circle " +
                           (swr > 0 ? GeneralNumberText(swr) : "none") + ", " +
                           std::to_string(document.Loads().size()) + " loads";
    lines.push_back(settings);
    std::string shown =
        "Step shown: " + std::to_string(step) + " of " + std::to_string(chain.size());
    if (step == 0) {
        shown += " (the loads)";
    } else if (step > 0 && static_cast<size_t>(step) <= chain.size()) {
        shown += " (after " + ElementCaptionText(chain[static_cast<size_t>(step - 1)]) + ")";
    }
    lines.push_back(shown);
    std::string chainText = "Chain from the load: ";
    if (chain.empty()) chainText += "no elements";
    for (size_t i = 0; i < chain.size(); ++i) {
        if (i > 0) chainText += "; ";
        chainText += std::to_string(i + 1) + ' ' + ElementCaptionText(chain[i]);
    }
    lines.push_back(chainText);
    const std::vector<BandSummary>& summaries = document.BandSummaries();
    if (step >= 0 && static_cast<size_t>(step) < summaries.size())
        lines.push_back("Band: " + BandSummaryText(summaries[static_cast<size_t>(step)], swr));
    return lines;
}

}  // namespace vantorel
