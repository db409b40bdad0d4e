#pragma once

#include <QString>

#include "calc/transformation_type.h"

class QWidget;

// The tooltips of the document window and the editors: one short sentence
// per control, with the unit where a field has one.
namespace tool_tips {

// Gives the controls of `window` (found by the window's and the controls'
// object names) their tooltips.
void Apply(QWidget& window);

// The transformation editor's first value, whose unit follows the kind,
// with the tuning keys.
QString FirstValue(vantorel::TransformationType kind);
// The end of a value field's tip that says how it tunes.
QString TuningTip();

}  // namespace tool_tips
