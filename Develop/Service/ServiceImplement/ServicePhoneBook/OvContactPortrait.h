#pragma once
// The picture shown for a contact: its own portrait, else the stock picture of its
// store ("photo_0.png" for the computer, "photo_0_SIM.png" for the SIM card).
#include "OvContactRecord.h"

#include <QString>

namespace OvContactPortrait {

// The stock pictures' paths as the configuration names them now: taken once for a
// whole list, as each look-up reads the configuration.
struct StockPictures {
    QString pc;
    QString sim;
    static StockPictures current();
};

// The record's portrait path, or the stock picture of its location; "" for a
// location that is neither the SIM (0) nor the computer (1).
QString pathOf(const OvContactRecord &record, const StockPictures &stock);
QString pathOf(const OvContactRecord &record);

} // namespace OvContactPortrait
