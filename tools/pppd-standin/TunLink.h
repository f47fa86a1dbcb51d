#pragma once
// The network side of the stand-in: a TUN interface in the current network
// namespace with a point-to-point address pair, up while the object lives.
#include <optional>
#include <string>

namespace standin {

class TunLink {
public:
    // Creates the interface `name` with local and peer IPv4 addresses and
    // brings it up. nullopt (with `error` set) when the system refuses.
    static std::optional<TunLink> create(const std::string& name, const std::string& local, const std::string& peer,
                                         std::string& error);
    TunLink(TunLink&& other) noexcept;
    TunLink& operator=(TunLink&&) = delete;
    TunLink(const TunLink&) = delete;
    ~TunLink(); // closing the descriptor removes the interface

    // The descriptor to wait on for packets the system sends out.
    int fd() const { return fd_; }
    // Takes one packet the system sent out and, for IPv4, sends it back in
    // with source and destination swapped, as a peer that echoes would.
    void reflectPacket();

private:
    explicit TunLink(int fd) : fd_(fd) {}
    int fd_ = -1;
};

} // namespace standin
