#pragma once
// The queries of one network refresh pass of a standard or LTE modem on one
// command line: AT+CSQ;+CREG=2;+CREG?;+CREG=<n>;+ZPAS?[;+ZCELLINFO?];+ZDON?;
// +ZRSSI (+ZRSSI? on LTE modems, which also read the cell), n the notice mode
// to go back to (0 unless the program keeps notices on). The answers are read
// as the single executors read them.
#include "at/vendor/VendorRecords.h"
#include "pem/PemNetwork.h"
#include "pem/PemTypes.h"

namespace pem::at::vendor {

// What a pass's line brought, each record as its single executor would fill a
// zeroed one after an "OK" (a reader that refuses the answer leaves zeros).
struct NetworkPassAnswers {
    s32 rssi = 0;
    _KV_RES_CREG_T creg{};
    bool zpasRead = false; // +ZPAS? answered in its documented shape
    _KV_RES_ZPAS_T zpas{};
    _KV_RES_ZCELLINFO_T cell{};
    bool zdonRead = false;
    _KV_RES_ZDON_T zdon{};
    _KV_RES_ZRSSI_T zrssi{};
};

// Sends the line, +CREG=<cregMode> after the read. PEM_ERROR_SUCCESS and the answers when the modem answered
// the whole line "OK"; PEM_ERROR_FALSE (answers untouched) for any other end:
// a command failed or the modem takes one command per line.
int NetworkPassLine_Exec(bool lte, s32 cregMode, NetworkPassAnswers* answers);

} // namespace pem::at::vendor
