#include "shop/AmountText.h"

#include "shop/Price.h"

#include <QLocale>
#include <algorithm>
#include <limits>

namespace shop {
namespace {

constexpr int kFractionDigits = 4;

// The user's locale as the fields show amounts: its digits and decimal point,
// no thousands separators.
QLocale FieldFormat() {
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale;
}

// The shop sells in pounds: their sign may come before or after the amount,
// with or without a space. Any other sign stays, and is no amount.
QString WithoutPoundSign(const QString& text) {
    const QChar pound(0x00A3);
    if (text.startsWith(pound))
        return text.mid(1).trimmed();
    if (text.endsWith(pound))
        return text.chopped(1).trimmed();
    return text;
}

} // namespace

QString FormatAmount(qint64 amount) {
    const QLocale locale = FieldFormat();
    // Unsigned, so that even the most negative amount has a magnitude.
    const quint64 magnitude =
        amount < 0 ? 0 - static_cast<quint64>(amount) : static_cast<quint64>(amount);
    QString text = locale.toString(static_cast<qulonglong>(magnitude / kPerPound));
    const quint64 fraction = magnitude % kPerPound;
    // Written behind a leading 1 and then cut, which keeps the zeros of 0.05
    // in the locale's own digits; the pence always show.
    const QString zero = locale.zeroDigit();
    QString digits = locale.toString(static_cast<qulonglong>(kPerPound + fraction));
    digits.remove(0, zero.size());
    while (digits.size() > 2 * zero.size() && digits.endsWith(zero))
        digits.chop(zero.size());
    text += locale.decimalPoint() + digits;
    return amount < 0 ? locale.negativeSign() + text : text;
}

AmountReading ReadAmount(const QString& typed, qint64& amount) {
    const QLocale locale;
    const QString text = WithoutPoundSign(typed.trimmed());
    const int point = text.indexOf(locale.decimalPoint());
    const QString pounds = point < 0 ? text : text.left(point);
    const QString fraction = point < 0 ? QString() : text.mid(point + locale.decimalPoint().size());
    if (pounds.isEmpty() && fraction.isEmpty())
        return AmountReading::NotAnAmount;
    // "-0.5" has no negative pounds, so the sign itself is looked at.
    if (pounds.startsWith(locale.negativeSign()) || pounds.startsWith('-'))
        return AmountReading::NotAnAmount;

    qlonglong wholePounds = 0;
    if (!pounds.isEmpty()) {
        // toLongLong would take "5 .5" as well: blanks belong only around the amount.
        if (pounds.back().isSpace())
            return AmountReading::NotAnAmount;
        bool ok = false;
        wholePounds = locale.toLongLong(pounds, &ok);
        const bool digits =
            std::all_of(pounds.begin(), pounds.end(), [](QChar c) { return c.digitValue() >= 0; });
        if (!ok && digits)
            return AmountReading::TooHigh;
        if (!ok || wholePounds < 0)
            return AmountReading::NotAnAmount;
    }

    qint64 parts = 0;
    int digitsRead = 0;
    bool belowSmallestPart = false;
    for (const QChar c : fraction) {
        const int digit = c.digitValue();
        if (digit < 0)
            return AmountReading::NotAnAmount;
        if (digitsRead < kFractionDigits) {
            parts = parts * 10 + digit;
            ++digitsRead;
        } else if (digit != 0) {
            belowSmallestPart = true;
        }
    }
    for (; digitsRead < kFractionDigits; ++digitsRead)
        parts *= 10;

    if (wholePounds > (std::numeric_limits<qint64>::max() - parts) / kPerPound)
        return AmountReading::TooHigh;
    if (belowSmallestPart || parts % kPerPenny != 0)
        return AmountReading::FractionOfPenny;
    amount = wholePounds * kPerPound + parts;
    if (amount > kMostPence * kPerPenny)
        return AmountReading::TooHigh;
    return AmountReading::Amount;
}

} // namespace shop
