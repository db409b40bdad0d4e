#pragma once

#include <QImage>

#include "calc/data_set_store.h"
#include "chart/smith_chart.h"

namespace vantorel {

// The chart as MakeImage draws it, rendered into a new width x height image
// (logical units) at the given pixel ratio. Needs a QGuiApplication for the
// labels' font.
QImage RenderChartImage(SmithChart& chart, const DataSetStore& store, int width, int height,
                        double pixelRatio = 1.0);

}  // namespace vantorel
