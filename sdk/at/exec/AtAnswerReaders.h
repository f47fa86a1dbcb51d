#pragma once
// Pure readers of the answers of the general, network and packet-domain
// executors: answer data in, the caller's record out. Only fields that parse
// are written; a text longer than its field is not written.
#include <string>
#include <string_view>

#include "at/exec/Standard_General_AtWrapper.h"
#include "at/exec/Standard_Network_AtWrapper.h"

namespace pem::at::exec {

// "144,0,\"98...\"": sw1, sw2 and the response text (at most responseSize
// bytes with its terminator).
void readCrsmAnswer(std::string_view data, _AT_CRSM_RES_T& result, u32 responseSize);

// "<IMEI>" as modems answer AT+CGSN / AT+GSN, also in quotes, with further
// comma-separated fields after it, or with its "+CGSN:" kept on the line:
// the IMEI alone.
std::string_view imeiOfAnswer(std::string_view data);
// "<IMSI>" of AT+CIMI, also in quotes or with its "+CIMI:" kept on the
// line: the IMSI alone.
std::string_view imsiOfAnswer(std::string_view data);

// Identities as real modems answer them: an IMEI is 14 to 17 decimal digits
// (without or with its check digit or software version), an IMSI 6 to 15.
// Any other character (a letter, "*", a blank inside) means the modem did
// not give the identity: a masked, unset or error text.
bool isImei(std::string_view text);
bool isImsi(std::string_view text);
// An ICCID as the SIM stores it in EF ICCID: the 20 nibbles of its ten
// bytes, in the SIM's nibble order ("98" for the leading "89"), decimal
// digits with F filling a short number; nothing else.
bool isIccidNibbles(std::string_view text);
// SIM status words that mean the command was carried out: 0x90 0x00, 0x91
// (done, a proactive command waits) and 0x92 0x0X (done after retries).
bool simCommandDone(s32 sw1, s32 sw2);

// "2,1,\"1A2B\",\"0C3D\"[,<AcT>]": n, stat, lac, ci; also with a "+CREG:"
// kept on the line (no blank after the colon), zero-padded numbers and the
// location unquoted.
void readCregAnswer(std::string_view data, _KV_RES_CREG_T& creg);
// "<n>,<stat>...".
void readTwoNumbers(std::string_view data, s32 values[2]);
// "<n>,<stat>..." of AT+CGREG?, tolerant as readCregAnswer.
void readCgregAnswer(std::string_view data, s32 values[2]);
// "<rssi>,<ber>": the RSSI only.
void readCsqAnswer(std::string_view data, s32& rssi);
// "<mode>[,<format>,\"<oper>\"[,<AcT>]]".
void readCopsAnswer(std::string_view data, _KV_COPS_PARA_T& cops);
// "<state>": 1 attached.
void readCgattAnswer(std::string_view data, u8& attached);
// "+CON_STATUS: <status>[,...]": 1 when the status is 2.
void readConStatusAnswer(std::string_view data, u8& connected);
// "+IPV4_info: <dns1>,<dns2>" / "+IPV6_info: <dns1>,<dns2>,<gateway>" (each
// text AT_IP_TEXT_SIZE bytes).
void readIpv4Info(std::string_view data, char* primaryDns, char* secondaryDns);
void readIpv6Info(std::string_view data, char* primaryDns, char* secondaryDns, char* gateway);

// The parameter text of AT+COPS= for the record, or PEM_ERROR_INVALID_PARAMETER
// when the operator text may not go into the line (unquoted on non-Icera
// devices: digits only; quoted on Icera devices: no quote or control byte;
// numeric format: digits only).
int copsSetParams(const _KV_COPS_PARA_T& cops, bool isIcera, std::string& params);

} // namespace pem::at::exec
