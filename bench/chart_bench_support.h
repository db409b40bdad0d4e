#pragma once

// Set-up shared by the chart benchmarks.
#include <QGuiApplication>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "calc/transformation_type.h"
#include "document/document.h"

namespace chart_bench {

// Labels need a QGuiApplication; benchmarks run without a display. The
// application is left to the end of the process on purpose: destroying it
// among the static destructors would outlive parts of Qt.
inline void EnsureApplication() {
    static QGuiApplication* app = nullptr;
    if (app != nullptr) return;
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "vantorel_chart_bench";
    static char* argv[] = {name, nullptr};
    app = new QGuiApplication(argc, argv);
}

// A load swept from 1 to 1000 MHz that circles the chart a few times, and
// the step after a shunt capacitor of 20 pF.
inline std::unique_ptr<vantorel::Document> SweptDocument(int points) {
    vantorel::DataSet loads;
    for (int i = 0; i < points; ++i) {
        const double t = static_cast<double>(i) / points;
        loads.freqs.push_back(1 + 999 * t);
        loads.resistances.push_back(60 + 40 * std::sin(12 * t));
        loads.reactances.push_back(70 * std::cos(17 * t));
    }
    auto doc = std::make_unique<vantorel::Document>();
    doc->LoadFromFile(50, 2, loads,
                      {vantorel::Element{
                          vantorel::CodeOf(vantorel::TransformationType::kShuntCapacitor), 20, 0}});
    return doc;
}

}  // namespace chart_bench
