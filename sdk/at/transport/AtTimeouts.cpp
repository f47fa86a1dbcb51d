#include "at/transport/AtTimeouts.h"

#include "Public/PemVariant.h"
#include "at/AtRecords.h"

namespace {

constexpr u8 kAnyForm = 0;

struct TimeoutRow {
    u16 id;
    u8 form; // kAnyForm: every form
    u32 seconds;
};

// Command ids of the command table.
constexpr TimeoutRow kTimeouts[] = {
    {61, AT_FORM_SET, 180},  // +COPS: choosing a network
    {61, AT_FORM_TEST, pem::variant::kMms ? 100u : 180u}, // +COPS: network search
    {33, kAnyForm, 120},     // +CMGS: both builds, so a slow network never gets a message twice
    {31, AT_FORM_SET, 50},   // +CPMS
    {8214, kAnyForm, 50},    // ^HSMSSS
    {8224, kAnyForm, 50},    // +CCPMS
    {68, kAnyForm, 50},      // +CDV
    {67, kAnyForm, 50},      // D
    {93, kAnyForm, 25},      // +CCFC
    {83, kAnyForm, 20},      // +CMUT
    {82, kAnyForm, 20},      // +VTS
    {96, kAnyForm, 10},      // +CUSD
    {8226, kAnyForm, 6},     // ^CPBW
    {57, kAnyForm, 15},      // +CPBR: a SIM reads a chunk of its book slowly
    {4140, kAnyForm, 15},    // +ZCPBR
};

} // namespace

u32 AtCmd_GetTimeout(u16 id, u8 form)
{
    for (const TimeoutRow& row : kTimeouts) {
        if (row.id == id && (row.form == kAnyForm || row.form == form)) return row.seconds;
    }
    return AT_DEFAULT_TIMEOUT_SECONDS;
}
