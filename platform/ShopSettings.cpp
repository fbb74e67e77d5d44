/*
 * Reads the payment address from the settings, where a blank or all-spaces value counts as unset.
 */
#include "platform/ShopSettings.h"

#include "platform/Folders.h"

#include <QSettings>
#include <memory>

namespace platform {

QString GetPayPalUrl() {
    const QString url =
        OpenSettings()->value("Shop/PayPalUrl", kDefaultPayPalUrl).toString().trimmed();
    return url.isEmpty() ? QString(kDefaultPayPalUrl) : url;
}

} // namespace platform
