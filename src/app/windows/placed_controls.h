#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QWidget>

#include "text/number_text.h"

// The sections below the transformation editor's designed controls (the
// cable, the losses) place their controls at fixed positions, as the
// designed ones are: a table of places, one helper to make a control at
// its place, and the editor's way of reading and showing numbers.
namespace placed_controls {

// A control's object name and its left, top, width, height in its section.
struct Place {
    const char* name;
    int left, top, width, height;
};

template <typename T>
T* Make(QWidget* parent, const Place& p) {
    auto* w = new T(parent);
    w->setObjectName(QLatin1String(p.name));
    w->setGeometry(p.left, p.top, p.width, p.height);
    return w;
}

inline QLabel* MakeLabel(QWidget* parent, const Place& p, const QString& text) {
    QLabel* label = Make<QLabel>(parent, p);
    label->setText(text);
    return label;
}

// A field's number as lenient reading takes it.
inline double Read(const QLineEdit* field) {
    return vantorel::LenientRead(field->text().toStdString());
}

// General number text.
inline QString Text(double v) {
    return QString::fromStdString(vantorel::GeneralNumberText(v));
}

}  // namespace placed_controls
