/*
 * Renders the chart offscreen into a white ARGB image sized in device pixels, whose pixel ratio
 * lets MakeImage draw in logical units.
 */
#include "chart_image.h"

#include <QPainter>

#include "qpainter_adapter.h"

namespace vantorel {

QImage RenderChartImage(SmithChart& chart, const DataSetStore& store, int width, int height,
                        double pixelRatio) {
    QImage image(qRound(width * pixelRatio), qRound(height * pixelRatio),
                 QImage::Format_ARGB32_Premultiplied);
    // A zero or unallocatable size gives a null image, which is returned without painting.
    if (image.isNull()) return image;
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::white);
    QPainter painter(&image);
    QPainterAdapter adapter(painter, width, height);
    chart.MakeImage(adapter, store);
    return image;
}

}  // namespace vantorel
