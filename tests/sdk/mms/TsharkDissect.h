#pragma once
// tshark as the decoding oracle of MMS PDUs: a PDU wrapped in an HTTP POST
// (or a WSP push in a UDP datagram), written as a capture with text2pcap and
// dissected field by field.
#include <map>
#include <string>
#include <vector>

#include "mms/MMS_Coder.h"

namespace mmstest {

using Fields = std::multimap<std::string, std::string>;

// The dissected fields (name to shown value) of the PDU; scratch files go
// into folder.
Fields dissectPosted(const pem::mms::Octets& pdu, const std::string& folder);
// The fields of a connectionless WSP PDU (a push) sent to the WAP push port.
Fields dissectWspPush(const pem::mms::Octets& push, const std::string& folder);
std::vector<std::string> allValues(const Fields& fields, const std::string& name);
// The one value of the field, or "<N values>".
std::string oneValue(const Fields& fields, const std::string& name);

} // namespace mmstest
