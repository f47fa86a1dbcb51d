#pragma once
// The last byte counters of a data link that goes away with its session (pppd's ppp0
// is deleted when pppd ends): the kernel's link-deletion notice carries the link's
// final statistics. One route-netlink socket, opened once and kept; a filter in the
// kernel lets through the deletion of the followed link alone, so nothing else queues
// on it and no thread waits on it: the counters are taken when the session is logged
// (read from the link itself when it is still there). Used from one thread.
#include <cstdint>
#include <optional>
#include <string>

struct OvLinkCounters {
    uint64_t rxBytes = 0;
    uint64_t txBytes = 0;
};

class OvLinkFinalCounters {
public:
    OvLinkFinalCounters() = default;
    ~OvLinkFinalCounters();
    OvLinkFinalCounters(const OvLinkFinalCounters &) = delete;
    OvLinkFinalCounters &operator=(const OvLinkFinalCounters &) = delete;

    // Follows the link named `name` from now on (the one before is dropped); false when
    // there is no such link or no socket could be opened.
    bool follow(const std::string &name);
    // Follows nothing; the socket stays open for the next link.
    void stop();
    bool following() const { return m_Index != 0; }
    // The followed link's counters as they last stood: those of its deletion once it
    // has been deleted, else read from it now. Nothing when no link is followed (or it
    // went without a notice).
    std::optional<OvLinkCounters> last();

private:
    bool openSocket();
    bool setFilter(int index);
    // Reads what is queued without waiting.
    void drain();
    // Asks the kernel for the followed link's counters now.
    std::optional<OvLinkCounters> readNow() const;

    int m_Fd = -1;
    int m_Index = 0;
    std::optional<OvLinkCounters> m_Final;
};
