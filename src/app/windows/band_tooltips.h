#pragma once

class QListWidget;

namespace vantorel {
class Document;
}

// Shows each row of the transformation list, when the pointer rests on it,
// the band summary of its step, as it is at that moment.
void InstallBandTooltips(QListWidget* transformationsList, const vantorel::Document& document);
