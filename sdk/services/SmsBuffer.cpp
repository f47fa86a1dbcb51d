#include "services/SmsBuffer.h"

#include "Public/KV_LOG.h"
#include "codec/SmsPduDecoder.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string>

namespace {

constexpr int kBusyWaitMs = 5000;  // another process or thread holds the file
constexpr int kMaxKeyProbes = 64;  // keys tried after a starting key held by another message

const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS smsbuf (smsindex TEXT, pduindex TEXT, pdubuf TEXT);"
    "CREATE TABLE IF NOT EXISTS smscount (smsindex TEXT, pducount TEXT);";

std::string keyText(u32 key) { return std::to_string(key); }
std::string partName(int sequence) { return "SMS_PDU_" + std::to_string(sequence); }

// One prepared statement with text parameters bound in order.
class Statement {
public:
    Statement(sqlite3* db, const char* sql, std::initializer_list<std::string_view> values) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) return;
        int i = 1;
        for (const auto v : values) sqlite3_bind_text(stmt_, i++, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // True while a row is there; false at the end or on an error.
    bool row() { return stmt_ && sqlite3_step(stmt_) == SQLITE_ROW; }
    bool run() { return stmt_ && sqlite3_step(stmt_) == SQLITE_DONE; }
    std::string text(int column) const {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return t ? std::string(t) : std::string();
    }
    int number(int column) const { return sqlite3_column_int(stmt_, column); }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// The store holds parts of people's messages: its file is made readable by its
// owner only before SQLite opens it, whatever the umask, and SQLite gives its
// journal the file's own mode. A file an older version left open to others is
// closed to them when it is ours.
void makeOwnerOnly(const char* file) {
    const int fd = ::open(file, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return;  // SQLite's own open tells the failure
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 077) != 0) ::fchmod(fd, 0600);
    ::close(fd);
}

// The database for one operation: opened, tables made, closed at the end.
class Store {
public:
    Store() {
        makeOwnerOnly(SMB_DATABASE_FILE);
        if (sqlite3_open_v2(SMB_DATABASE_FILE, &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
            close();
            return;
        }
        sqlite3_busy_timeout(db_, kBusyWaitMs);
        if (sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) close();
    }
    ~Store() { close(); }
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    explicit operator bool() const { return db_ != nullptr; }
    sqlite3* db() const { return db_; }
    bool exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

private:
    void close() {
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
    }
    sqlite3* db_ = nullptr;
};

int partCount(sqlite3* db, u32 key) {
    Statement s(db, "SELECT COUNT(*) FROM smsbuf WHERE smsindex = ?", {keyText(key)});
    return s.row() ? s.number(0) : 0;
}

// True when the parts stored under the key belong to the part's message.
bool sameMessage(const std::string& storedPdu, const SmsBufferInfo& part) {
    SMS_PDU_INFO_T stored;
    SMS_DecodePdu(storedPdu, stored);
    return stored.originator == part.m_Originator && stored.reference == part.m_RefNum &&
           stored.total == part.m_AllPieceNum && (stored.firstOctet & 0x03) == part.m_MessageType;
}

// The key the part's message uses: the key in the probe window that already
// holds parts of it, else the first key there that holds nothing.
std::optional<u32> keyFor(sqlite3* db, const SmsBufferInfo& part) {
    const u32 first = part.m_SmsIndex;
    std::map<u32, std::string> held;  // key -> one stored PDU
    Statement s(db,
                "SELECT CAST(smsindex AS INTEGER), pdubuf FROM smsbuf "
                "WHERE CAST(smsindex AS INTEGER) BETWEEN ? AND ?",
                {keyText(first), keyText(first + kMaxKeyProbes - 1)});
    while (s.row()) held.emplace(static_cast<u32>(sqlite3_column_int64(s.get(), 0)), s.text(1));
    std::optional<u32> free;
    for (u32 key = first; key < first + kMaxKeyProbes; ++key) {
        const auto it = held.find(key);
        if (it == held.end()) {
            if (!free) free = key;
        } else if (sameMessage(it->second, part)) {
            return key;
        }
    }
    return free;
}

bool writeRow(sqlite3* db, const char* update, const char* insert, std::initializer_list<std::string_view> updateValues,
              std::initializer_list<std::string_view> insertValues) {
    Statement u(db, update, updateValues);
    if (!u.run()) return false;
    if (sqlite3_changes(db) > 0) return true;
    Statement i(db, insert, insertValues);
    return i.run();
}

}  // namespace

u32 SMB_ComputeKey(u8 firstOctet, u16 reference, s32 keyGroup, std::string_view originator) {
    u32 sum = 0, last = 0;
    for (const char c : originator) {
        if (c >= '0' && c <= '9') last = static_cast<u32>(c - '0');
        sum += last;
    }
    return (firstOctet & 0x03u) + reference + 128u * static_cast<u32>(keyGroup) + sum;
}

u32 SMB_CreateSmsBufferInfo(const SMS_PDU_INFO_T& info, s32 keyGroup, std::string_view pduHex, SmsBufferInfo& out) {
    out = SmsBufferInfo{};
    if (info.total < 2) return info.total;
    out.m_IsConcatenated = 1;
    out.m_AllPieceNum = info.total;
    out.m_RefNum = info.reference;
    out.m_PduIndex = info.sequence;
    out.m_KeyGroup = keyGroup;
    out.m_PduBuf = pduHex;
    out.m_Originator = info.originator;
    out.m_MessageType = info.firstOctet & 0x03;
    KVLOG_Interface(KVLOG_TYPE_INTERFACE, 5, "SMB_CreateSmsBufferInfo m_AllPieceNum:%d", out.m_AllPieceNum);
    out.m_SmsIndex = SMB_ComputeKey(info.firstOctet, info.reference, keyGroup, info.originator);
    return out.m_SmsIndex;
}

int SMB_AddConcatenatedSms(SmsBufferInfo& info) {
    Store store;
    if (!store || !store.exec("BEGIN IMMEDIATE")) return 0;
    const auto key = keyFor(store.db(), info);
    if (!key) {
        store.exec("ROLLBACK");
        return 0;
    }
    info.m_SmsIndex = *key;
    const std::string k = keyText(*key), part = partName(info.m_PduIndex), total = std::to_string(info.m_AllPieceNum);
    const bool written =
        writeRow(store.db(), "UPDATE smsbuf SET pdubuf = ? WHERE smsindex = ? AND pduindex = ?",
                 "INSERT INTO smsbuf VALUES (?, ?, ?)", {info.m_PduBuf, k, part}, {k, part, info.m_PduBuf}) &&
        writeRow(store.db(), "UPDATE smscount SET pducount = ? WHERE smsindex = ?", "INSERT INTO smscount VALUES (?, ?)",
                 {total, k}, {k, total});
    const int count = written ? partCount(store.db(), *key) : 0;
    if (!written || !store.exec("COMMIT")) {
        store.exec("ROLLBACK");
        return 0;
    }
    return count;
}

int SMB_GetSmsBufferPDUCount(u32 key) {
    Store store;
    return store ? partCount(store.db(), key) : 0;
}

std::optional<std::string> SMB_GetSmsBufferPDU(u32 key, int sequence) {
    Store store;
    if (!store) return std::nullopt;
    Statement s(store.db(), "SELECT pdubuf FROM smsbuf WHERE smsindex = ? AND pduindex = ?",
                {keyText(key), partName(sequence)});
    if (!s.row()) return std::nullopt;
    return s.text(0);
}

int SMB_GetSmsBufferConcatSmsCount(u32 key) {
    Store store;
    if (!store) return 0;
    Statement s(store.db(), "SELECT pducount FROM smscount WHERE smsindex = ?", {keyText(key)});
    return s.row() ? std::atoi(s.text(0).c_str()) : 0;
}

bool SMB_DeleteSmsBuffer(u32 key) {
    Store store;
    if (!store) return false;
    Statement s(store.db(), "DELETE FROM smsbuf WHERE smsindex = ?", {keyText(key)});
    return s.run();
}
