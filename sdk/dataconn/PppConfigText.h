#pragma once
// The texts of the dial-up files: pppd's option file, the chat script, a
// secrets entry and pppd's resolver file. Pure text work; the values are
// checked first (PppConfigCheck.h) and quoted here by pppd's and chat's rules.
#include <string>
#include <string_view>

namespace pem::dataconn::ppp {

// Authentication of the connection profile.
enum class PppAuth { None = 0, Pap = 1, Chap = 2, Both = 3 };

// One dial-up configuration, every text checked and in UTF-8.
struct DialSettings {
    std::string modemPort;  // logical name ("/dev/modemttyUSB1"); empty: none known
    PppAuth auth = PppAuth::None;
    std::string user;       // empty: pppd's own default name
    std::string password;
    bool peerDns = true;    // DNS servers from the network ("usepeerdns")
    std::string primaryDns; // used when peerDns is false
    std::string secondaryDns;
    std::string apn;        // empty: the context is left to the modem
    std::string dialNumber; // never empty
};

// Logical names of the files (mapped under PEM_SYSROOT only when opened).
inline constexpr const char* kSystemOptionFile = "/etc/ppp/options";
inline constexpr const char* kBackupOptionFile = "/etc/ppp/options_bak";
inline constexpr const char* kSystemChatScript = "/etc/ppp/chat-kvisp";
inline constexpr const char* kPapSecretsFile = "/etc/ppp/pap-secrets";
inline constexpr const char* kChapSecretsFile = "/etc/ppp/chap-secrets";
inline constexpr const char* kPppResolverFile = "/etc/ppp/resolv.conf";
// The SDK's own copies, relative to the working directory.
inline constexpr const char* kMyOptionFile = "wirelessconfig/options";
inline constexpr const char* kMyChatScript = "wirelessconfig/chat-kvisp";
// The chat program pppd runs on the modem port.
inline constexpr const char* kChatProgram = "/usr/sbin/chat";

// First line of every option file this SDK writes; tells it apart from the
// system's own options.
inline constexpr std::string_view kOptionFileMarker = "# pppd options of the pemdash dial-up connection";

// pppd's option file for the settings. With PAP or CHAP it always names the
// user, "null" for an empty name, the client of the secrets entry.
std::string optionFileText(const DialSettings& settings);

// True when an option file text was written by optionFileText.
bool isOwnOptionFile(std::string_view text);

// The chat script: abort conditions, the time-out in seconds, the context
// with the APN and the dial command.
std::string chatScriptText(const DialSettings& settings, int timeoutSeconds);

// The secrets entry "<user>\t*\t<password>\n"; an empty user name or
// password is written as "null" (secretsName).
std::string secretsEntry(std::string_view user, std::string_view password);
std::string_view secretsName(std::string_view text);

// The secrets file text with `entry` in place of every earlier entry of the
// same client name (the first word of `entry`); other entries stay.
std::string mergeSecrets(std::string_view existing, std::string_view entry);

// "nameserver <primary>\n" and the same for the secondary server unless it
// is empty or "0.0.0.0".
std::string resolverText(std::string_view primary, std::string_view secondary);

// A word quoted for pppd's files: double quotes, backslash doubled.
std::string pppWord(std::string_view text);

// The first word of a line of a pppd file after pppd's quoting and escape
// rules; empty for a blank or comment line. Bounded by the line's length.
std::string firstPppWord(std::string_view line);

} // namespace pem::dataconn::ppp
