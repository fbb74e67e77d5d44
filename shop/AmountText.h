#pragma once

#include <QString>
#include <QtGlobal>

// Amounts of money as the user types and reads them in their locale: a
// price, a delivery charge. Held as ten-thousandths of a pound, the
// platform's currency type.
namespace shop {

constexpr qint64 kPerPound = 10000;
constexpr qint64 kPerPenny = 100;

enum class AmountReading { Amount, NotAnAmount, FractionOfPenny, TooHigh };

// Reads typed text digit by digit, so that what was typed is what is kept (a
// double would hold 9.99 as 9.98999...). Pounds may carry the locale's
// thousands separators; fraction digits beyond the fourth must be zeros. The
// pound sign may stand before or after the amount ("£4.50", "4.50 £").
// Only whole pence up to the highest price are an Amount.
AmountReading ReadAmount(const QString& typed, qint64& amount);

// Pounds and pence, as prices are written: 9.99, 9.90, 10.00, 0.50.
QString FormatAmount(qint64 amount);

} // namespace shop
