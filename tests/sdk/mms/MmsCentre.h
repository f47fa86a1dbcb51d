#pragma once
// The peers of an MMS host's tests, all on 127.0.0.1: the fake MMS centre
// (mmsc.py: serves retrieve confirmations, answers sends from a table of
// statuses, records every post) reached through tinyproxy as the WAP proxy,
// and PemMms.so loaded the way a host loads it.
#include "Program.h"
#include "SdkLibrary.h"
#include "TempRoot.h"
#include "MmsTestParts.h"
#include "WapPeers.h"
#include "mms/MMS_Coder.h"
#include "pem/PemMms.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cwchar>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace mmstest {

inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The fake MMS centre and its folders.
class FakeCentre {
public:
    // keepAlive: the centre speaks HTTP/1.1 and keeps connections open;
    // peers: it records the client's port of each request (getPeers, Post::peer).
    explicit FakeCentre(const std::string& folder, bool keepAlive = false, bool peers = false)
        : record_(folder + "/posts"), content_(folder + "/content")
    {
        ::mkdir(record_.c_str(), 0700);
        ::mkdir(content_.c_str(), 0700);
        std::vector<std::string> args{PEM_MMSC_SCRIPT, record_, content_};
        if (keepAlive)
            args.push_back("keep-alive");
        if (peers)
            args.push_back("peers");
        program_ = std::make_unique<simtest::Program>("/usr/bin/python3", args);
        port_ = std::atoi(program_->line().c_str());
    }
    int port() const { return port_; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    // Makes the message available at url("/m/" + name).
    void publish(const std::string& name, const pem::mms::Octets& pdu) const
    {
        std::ofstream(content_ + "/" + name, std::ios::binary).write(reinterpret_cast<const char*>(pdu.data()),
                                                                    static_cast<std::streamsize>(pdu.size()));
    }
    struct Post {
        std::string path, headers;
        pem::mms::Octets body;
        std::string peer; // the client's port
    };
    // The client's port of every GET of a message, in order.
    std::vector<std::string> getPeers() const
    {
        std::vector<std::string> ports;
        std::istringstream lines(readFile(record_ + "/gets.peer"));
        for (std::string line; std::getline(lines, line);)
            ports.push_back(line);
        return ports;
    }
    // Every post received so far, in order.
    std::vector<Post> posts() const
    {
        std::vector<Post> all;
        for (int k = 1;; ++k) {
            const std::string base = record_ + "/post-" + std::to_string(k);
            struct stat st{};
            if (::stat((base + ".bin").c_str(), &st) != 0)
                return all;
            const std::string body = readFile(base + ".bin");
            all.push_back({readFile(base + ".path"), readFile(base + ".headers"), pem::mms::Octets(body.begin(), body.end()),
                           readFile(base + ".peer")});
        }
    }

private:
    std::string record_, content_;
    std::unique_ptr<simtest::Program> program_;
    int port_ = 0;
};

// The exported MMS functions of PemMms.so.
struct MmsApi {
    pemtest::SdkLibrary lib{"PemMms.so"};
    decltype(&KV_MMS_PushParse) pushParse = lib.fn<decltype(&KV_MMS_PushParse)>("KV_MMS_PushParse");
    decltype(&KV_MMS_DownloadMms) download = lib.fn<decltype(&KV_MMS_DownloadMms)>("KV_MMS_DownloadMms");
    decltype(&KV_MMS_SendMms) send = lib.fn<decltype(&KV_MMS_SendMms)>("KV_MMS_SendMms");
    decltype(&KV_MMS_SendNotifyRecvOK) notifyRecvOk = lib.fn<decltype(&KV_MMS_SendNotifyRecvOK)>("KV_MMS_SendNotifyRecvOK");
    decltype(&GetSubject) subject = lib.fn<decltype(&GetSubject)>("GetSubject");
    decltype(&MMS_Recv_LoadDLL_OrgFun) loadOrgFun = lib.fn<decltype(&MMS_Recv_LoadDLL_OrgFun)>("MMS_Recv_LoadDLL_OrgFun");
    char* transactionIdBuffer = lib.fn<char*>("cTransactionID");
};

extern "C" tCPS_NewMessageStruct tCPS_NewMessage;

// The body PemMms's composer encodes for one slide of text (malloc'd, to be
// freed; none when composing failed), through the host's message.
inline uint8_t* composeText(const MmsApi& api, const wchar_t* text, int32_t* length)
{
    tCPS_Slide slide{};
    slide.hasText = 1;
    slide.text = const_cast<wchar_t*>(text);
    slide.textLength = static_cast<int32_t>(std::wcslen(text));
    slide.textEnd = 3000;
    if (api.lib.fn<decltype(&fnCPS_NewMms)>("fnCPS_NewMms")() != 0)
        return nullptr;
    tCPS_NewMessage.slides[0] = &slide;
    tCPS_NewMessage.slidePresent[0] = 1;
    tCPS_NewMessage.slideDuration[0] = 3000;
    uint8_t* body = api.lib.fn<decltype(&fnCPS_GetMmsContentPdu)>("fnCPS_GetMmsContentPdu")(length);
    tCPS_NewMessage.slides[0] = nullptr;
    api.lib.fn<decltype(&fnCPS_Quit)>("fnCPS_Quit")();
    return body;
}

// Settings pointing at the centre through the proxy (port 0: no proxy).
struct Settings {
    std::string centre, proxyHost, proxyPort;
    MMSSetting record{};
    Settings(std::string centreUrl, int proxy)
        : centre(std::move(centreUrl)), proxyHost(proxy ? "127.0.0.1" : ""), proxyPort(std::to_string(proxy))
    {
        record.sMMSCenter = centre.data();
        record.sWAPAddress = proxyHost.data();
        record.sWAPPort = proxyPort.data();
    }
};

// A notification of the message at url, of the size announced.
struct Notice {
    std::string transactionId = "T-0001", location;
    MMSPushInfo info{};
    Notice(const std::string& url, uint32_t size) : location(url)
    {
        info.transactionId = transactionId.data();
        info.contentLocation = location.data();
        info.messageSize = size;
    }
    Notice(const Notice&) = delete;
    Notice& operator=(const Notice&) = delete;
};

// An m-retrieve-conf with the subject (UTF-8, Encoded-string-value with its
// charset) and a multipart body of one text part holding text.
inline pem::mms::Octets retrieveConf(const std::string& subjectUtf8, const std::string& text,
                                     const std::string& transactionId = "T-0001")
{
    pem::mms::Octets out = {0x8C, 0x84, 0x98};
    out.insert(out.end(), transactionId.begin(), transactionId.end());
    const std::string from = "+49301/TYPE=PLMN";
    out.insert(out.end(), {0x00, 0x8D, 0x92, 0x85, 0x04, 0x5B, 0x2E, 0x8F, 0x00, 0x89});
    out.push_back(static_cast<uint8_t>(from.size() + 2)); // Value-length: token, address, 0
    out.push_back(0x80);
    out.insert(out.end(), from.begin(), from.end());
    out.push_back(0x00);
    if (!subjectUtf8.empty()) {
        out.push_back(0x96);
        pem::mms::Octets value = {0xEA};
        value.insert(value.end(), subjectUtf8.begin(), subjectUtf8.end());
        value.push_back(0x00);
        valueLength(out, static_cast<uint32_t>(value.size()));
        out.insert(out.end(), value.begin(), value.end());
    }
    // Content-Type multipart/mixed; one part: headers (text/plain), data.
    out.insert(out.end(), {0x84, 0xA3, 0x01, 0x01});
    uintvar(out, static_cast<uint32_t>(text.size()));
    out.push_back(0x83);
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

} // namespace mmstest
