#pragma once
// What the SMS end-to-end tests share: the independent PDU coder (python3-gammu, run
// with an argument vector), a contact written into the program's database, and a look
// into the program's logs.
#include "PemdashSession.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace pemtest {

// The output of the coder run with these arguments ("" when it failed).
inline std::string smsCoder(const std::vector<std::string> &args)
{
    int out[2];
    if (pipe(out) != 0)
        return {};
    ChildProcess python;
    std::vector<std::string> argv = {"/usr/bin/python3", PEM_SMS_PDU_SCRIPT};
    argv.insert(argv.end(), args.begin(), args.end());
    std::string error;
    if (!python.spawn(argv, {}, -1, out[1], &error)) {
        close(out[0]);
        return {};
    }
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, std::size_t(n));
    close(out[0]);
    return python.wait(std::chrono::seconds(20)) == 0 ? text : std::string();
}

// The coder's DELIVER PDU of a one-part text from a number; class -1 for none, 0 for flash.
inline std::string smsDeliverPdu(const std::string &number, const std::string &text, const std::string &smsClass = "-1")
{
    std::ostringstream hex;
    for (unsigned char c : text)
        hex << std::hex << (c >> 4) << (c & 15);
    const std::string pdu = smsCoder({"deliver", number, hex.str(), smsClass});
    return pdu.substr(0, pdu.find('\n'));
}

// The (number, text) of each message the simulator reports as sent ("sent <pdu>"
// lines of its answer), decoded by the coder.
// Number and text of each PDU, read by the coder.
inline std::vector<std::pair<std::string, std::string>> decodedSms(const std::vector<std::string> &pdus)
{
    std::vector<std::pair<std::string, std::string>> out;
    if (pdus.empty())
        return out;
    std::vector<std::string> args = {"decode"};
    args.insert(args.end(), pdus.begin(), pdus.end());
    std::istringstream decoded(smsCoder(args));
    for (std::string line; std::getline(decoded, line);) {
        std::istringstream fields(line);
        std::string number, hex;
        std::getline(fields, number, '\t');
        std::getline(fields, hex, '\t');
        std::string text;
        for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
            text += char(std::stoi(hex.substr(i, 2), nullptr, 16));
        out.emplace_back(number, text);
    }
    return out;
}

inline std::vector<std::pair<std::string, std::string>> sentSmsTexts(const std::string &simAnswer)
{
    std::vector<std::string> pdus;
    std::istringstream lines(simAnswer);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("sent ", 0) == 0)
            pdus.push_back(line.substr(5));
    return decodedSms(pdus);
}

// Adds a PC contact with ID 1 to the program's database once its contact table exists.
inline bool addPcContact(const std::string &programDir, const std::string &name, const std::string &number)
{
    sqlite3 *db = nullptr;
    bool added = false;
    if (sqlite3_open_v2((programDir + "/OvDb").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt *insert = nullptr;
        if (sqlite3_prepare_v2(db, "insert into PhoneBook (ID, Name, PhoneNumber, GroupId, Location) values (1, ?, ?, '-1', '1')",
                               -1, &insert, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(insert, 1, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, number.c_str(), -1, SQLITE_TRANSIENT);
            added = sqlite3_step(insert) == SQLITE_DONE;
        }
        sqlite3_finalize(insert);
    }
    sqlite3_close(db);
    return added;
}

// Whether a log file of the program holds the text.
inline bool programLogsContain(const std::string &programDir, const std::string &text)
{
    return ProgramLogsContain(programDir, text);
}

} // namespace pemtest
