#pragma once
// The control language of pem-modemsim's standard input, one command a line:
//   urc <line>            unsolicited "\r\n<line>\r\n" on the primary AT port
//   urc@<device> <line>   ... on another port ("urc@modemttyUSB1 RING")
//   raw <text>            bytes as they are; \r \n \t \\ \xHH are decoded
//   raw@<device> <text>
//   unplug | replug | quit
//   break                 the ports' line breaks while their names stay (replug mends it)
//   chunk <n>             split every output write into n-byte pieces (0: off)
//   delay <command> <ms>  answer <command> late ("delay +CGMI 2000")
//   noanswer <command>    never answer <command>
//   garbage <text>        bytes (escapes decoded) in front of the next answer
//   clear                 all faults off
//   commands              print the command lines received so far
//   sms <pdu>             a message arrives (SMS-DELIVER hex with its service-centre
//                         part; class 0 is shown, not stored)
//   cbm <pdu>             a cell broadcast page arrives (hex)
//   sent                  print the PDUs sent so far ("sent <pdu>")
//   store <SM|ME|SR>      print a store ("stored <index> <stat> <pdu>")
//   ring <number>         a call comes in with caller id ("RING", "+CLIP: ")
//   answer                the far end answers the outgoing call
//   hangup                the far end ends every call
//   voice                 print the voice port's byte counts ("voice <in> <out>":
//                         received from the computer, sent to it)
#include "modemsim/Types.h"

#include <optional>
#include <string>
#include <string_view>

namespace modemsim {

struct ControlCommand {
    enum class Verb { Urc, Raw, Unplug, Replug, Break, Quit, Chunk, Delay, NoAnswer, Garbage, Clear, Commands, Register,
                      Signal, Operator, Sms, Cbm, Sent, Store, Ring, Answer, Hangup, Voice, VideoCall, VideoHangUp, Fail,
                      Silent, Speak };
    Verb verb = Verb::Quit;
    std::optional<PortId> port; // from "@<device>"; none: the primary port
    std::string text;           // line, bytes or command name
    long number = 0;            // chunk size, delay in ms, registration status or signal
};

// nullopt with `error` set when the line is not a valid control command.
std::optional<ControlCommand> parseControl(std::string_view line, std::string& error);

// Decodes \r \n \t \\ \xHH; other characters stay as they are.
std::optional<std::string> decodeEscapes(std::string_view text);

// "modemttyUSB1" -> {Modem, 1}.
std::optional<PortId> parseDeviceName(std::string_view name);

} // namespace modemsim
