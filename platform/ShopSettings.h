#pragma once

#include <QString>

// What the program knows of the services a published shop uses (group
// "Shop" of the program's settings), the same for every site.
namespace platform {

inline constexpr char kDefaultPayPalUrl[] = "https://www.paypal.com/cgi-bin/webscr";

// Where the basket's "Pay with PayPal" form is sent ("PayPalUrl"; PayPal's
// own cart unless set, such as its test service). Read anew on every call.
QString GetPayPalUrl();

} // namespace platform
