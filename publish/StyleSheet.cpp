/*
 * Puts the look's measures and the stylesheet built into the program as a Qt resource together
 * into one text.
 */
#include "publish/StyleSheet.h"

#include "publish/PublishError.h"
#include "publish/look/PageLook.h"
#include "publish/look/ShopLook.h"

#include <QFile>
#include <QString>

namespace publish {

namespace {

template <typename Measures> void AddMeasures(QByteArray& out, const Measures& measures) {
    for (const look::Measure& measure : measures) {
        // QByteArray::number writes a full stop whatever the locale, as CSS needs: 6.4 pixels held
        // as 0.4 becomes "--tab-padding-y: 0.4rem;".
        out += QByteArray("  ") + measure.property + ": " + QByteArray::number(measure.value) +
               measure.unit + ";\n";
    }
}

} // namespace

QByteArray StyleSheet() {
    QFile rules(QStringLiteral(":/publish/assets/site.css"));
    if (!rules.open(QIODevice::ReadOnly))
        throw CPublishError("the program lacks its site.css");
    QByteArray out = ":root {\n";
    AddMeasures(out, page_look::kMeasures);
    AddMeasures(out, shop_look::kMeasures);
    out += "}\n\n";
    return out + rules.readAll();
}

} // namespace publish
