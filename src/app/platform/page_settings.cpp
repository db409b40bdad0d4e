/*
 * Converts a QPageLayout to and from the one-line settings text. Writing always emits all three
 * keys, with margins in millimetres. Reading starts from A4 portrait with 10 mm margins and
 * applies only the keys whose values parse and pass the range checks, so a damaged or unknown part
 * leaves that default in place while the other parts still apply.
 */
#include "platform/page_settings.h"

#include <QMarginsF>
#include <QPageSize>
#include <QStringList>

namespace vantorel {

QString PageLayoutToSettings(const QPageLayout& layout) {
    // Margins are asked for in millimetres whatever unit the layout itself uses, so the text
    // always means millimetres.
    const QMarginsF m = layout.margins(QPageLayout::Millimeter);
    return QStringLiteral("size=%1;orientation=%2;margins=%3,%4,%5,%6")
        .arg(static_cast<int>(layout.pageSize().id()))
        .arg(layout.orientation() == QPageLayout::Landscape ? 1 : 0)
        .arg(m.left())
        .arg(m.top())
        .arg(m.right())
        .arg(m.bottom());
}

QPageLayout PageLayoutFromSettings(const QString& settings) {
    // These are the starting values; any key that is absent or rejected below leaves its value as
    // set here.
    QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                       QPageLayout::Millimeter);
    // Parts are separated by ';'. Empty parts, such as one after a trailing ';', are skipped, and
    // unknown keys fall through every branch unused.
    for (const QString& part : settings.split(u';', Qt::SkipEmptyParts)) {
        const QString key = part.section(u'=', 0, 0);
        // Taking section 1 onward keeps any further '=' inside the value; a part with no '=' gives
        // an empty value, which then fails to parse.
        const QString value = part.section(u'=', 1);
        bool ok = false;
        if (key == u"size") {
            const int id = value.toInt(&ok);
            // The id must lie in QPageSize's range and must not be Custom, since an id alone gives
            // no dimensions for a custom size.
            if (ok && id >= 0 && id <= static_cast<int>(QPageSize::LastPageSize) &&
                id != static_cast<int>(QPageSize::Custom)) {
                layout.setPageSize(QPageSize(static_cast<QPageSize::PageSizeId>(id)));
            }
        } else if (key == u"orientation") {
            const int o = value.toInt(&ok);
            // Only 1 means landscape; any other number, such as 2, gives portrait.
            if (ok) layout.setOrientation(o == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
        } else if (key == u"margins") {
            const QStringList v = value.split(u',');
            if (v.size() == 4) {
                double m[4] = {};
                bool all = true;
                for (int i = 0; i < 4; ++i) {
                    m[i] = v[i].toDouble(&ok);
                    // Each margin must be at least 0 and under 1000 mm. One bad value, as in
                    // "10,x,10,10", rejects all four, and the default margins stay.
                    all = all && ok && m[i] >= 0 && m[i] < 1000;
                }
                if (all) layout.setMargins(QMarginsF(m[0], m[1], m[2], m[3]));
            }
        }
    }
    return layout;
}

}  // namespace vantorel
