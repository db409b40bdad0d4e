#pragma once

#include <QPageLayout>
#include <QString>

namespace vantorel {

// The page set-up travels as one line of text (it is kept with the
// preferences): "size=<QPageSize id>;orientation=<0|1>;margins=l,t,r,b" in
// millimetres. Unknown or damaged text gives the default layout.
QString PageLayoutToSettings(const QPageLayout& layout);
QPageLayout PageLayoutFromSettings(const QString& settings);

}  // namespace vantorel
