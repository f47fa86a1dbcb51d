/*
 * Translates between list positions and the mode or band values behind them, for two editions with
 * different mode lists. Items become modes through tables and modes become items through switches,
 * so a change to one must be repeated in the other. Bands share one pair of tables, picked by
 * mode.
 */
#include "OvNetworkModeRules.h"

namespace OvNetworkModeRules {

namespace {
constexpr int kModeAutomatic = 0;
constexpr int kModeGsmPreferred = 1;
constexpr int kModeWcdmaPreferred = 2;
constexpr int kModeGsmOnly = 3;
constexpr int kModeWcdmaOnly = 4;
constexpr int kModeLteOnly = 9;

constexpr int kR19kModes[] = {kModeAutomatic, kModeGsmOnly, kModeWcdmaOnly, kModeLteOnly};
constexpr int kQuentaModes[] = {kModeGsmOnly, kModeGsmPreferred, kModeWcdmaOnly, kModeWcdmaPreferred};
// Band values of items 1 to 3 (item 0: any band).
constexpr int kWcdmaBands[] = {0, 31, 34, 27};
constexpr int kLteBands[] = {0, 48, 46, 52};

const int *bandsOf(int mode)
{
    if (mode == kModeWcdmaOnly)
        return kWcdmaBands;
    if (mode == kModeLteOnly)
        return kLteBands;
    return nullptr;
}
} // namespace

KIV_RAX_PREF_MODE r19kModeOfItem(int item) { return item >= 0 && item < 4 ? kR19kModes[item] : kModeAutomatic; }

int r19kItemOfMode(int mode)
{
    switch (mode) {
    case kModeGsmOnly: return 1;
    case kModeWcdmaOnly: return 2;
    case kModeLteOnly: return 3;
    // Modes without an item of their own, such as 1 and 2, show as item 0, automatic.
    default: return 0;
    }
}

KIV_RAX_PREF_MODE quentaModeOfItem(int item) { return item >= 0 && item < 4 ? kQuentaModes[item] : kModeGsmOnly; }

int quentaItemOfMode(int mode)
{
    switch (mode) {
    // Automatic has no item in this list and shares item 3, so converting back gives mode 2 and
    // not 0.
    case kModeAutomatic: return 3;
    case kModeGsmPreferred: return 1;
    case kModeWcdmaPreferred: return 3;
    case kModeGsmOnly: return 0;
    case kModeWcdmaOnly: return 2;
    default: return 0;
    }
}

int bandOfItem(int mode, int item, bool bandSelectSupported)
{
    const int *bands = bandsOf(mode);
    // The range test comes before the lookup, and each refusal gives 0, the same value as item 0.
    if (!bandSelectSupported || !bands || item < 0 || item > 3)
        return 0;
    return bands[item];
}

int itemOfBand(int mode, int band)
{
    const int *bands = bandsOf(mode);
    // -1 says that the mode has no band list, while 0 also stands for a band not in the list: in
    // mode 4, band 34 gives item 2 and band 48 gives 0.
    if (!bands)
        return -1;
    for (int item = 1; item < 4; ++item)
        if (bands[item] == band)
            return item;
    return 0;
}

} // namespace OvNetworkModeRules
