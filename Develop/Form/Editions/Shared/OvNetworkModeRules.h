#pragma once
// The mode and band boxes of the edition network pages: which preferred mode each
// mode item sends, which item a mode in force selects, and the band values of the
// band items for the two modes that offer bands.
#include "RaxNetworkTypes.h"

namespace OvNetworkModeRules {

// R19K: automatic, 2G only, 3G only, LTE only (the last only with LTE support).
KIV_RAX_PREF_MODE r19kModeOfItem(int item);
int r19kItemOfMode(int mode);
// Quenta: GSM only, GSM preferred, WCDMA only, WCDMA preferred.
KIV_RAX_PREF_MODE quentaModeOfItem(int item);
int quentaItemOfMode(int mode);

// The band a band item sends with a mode; 0 for any other mode or item, and without
// band selection.
int bandOfItem(int mode, int item, bool bandSelectSupported = true);
// The band item a band in force selects with a mode; -1 when the mode offers no
// bands (the box keeps its selection).
int itemOfBand(int mode, int band);

} // namespace OvNetworkModeRules
