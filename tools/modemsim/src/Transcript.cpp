/*
 * Logs traffic from the ports and lets other threads read it or wait for it. Each add function
 * appends under the mutex and then wakes the waiters, which check their condition again. The
 * getters return copies, so callers can inspect them while traffic goes on. clear() makes the
 * waits start again from empty logs.
 */
#include "Transcript.h"

#include <algorithm>

namespace modemsim {

void Transcript::addReceived(PortId port, std::string_view bytes)
{
    {
        std::lock_guard lock(mutex_);
        // Bytes of one port are joined into one string, so a search finds text that arrived in
        // several pieces.
        received_[port] += bytes;
    }
    changed_.notify_all();
}

void Transcript::addSent(PortId port, std::string_view bytes)
{
    {
        std::lock_guard lock(mutex_);
        sent_[port] += bytes;
    }
    // Notified after the lock is released, so that a woken waiter does not block on it straight
    // away.
    changed_.notify_all();
}

void Transcript::trimSent(PortId port, std::size_t n)
{
    if (n == 0)
        return;
    std::lock_guard lock(mutex_);
    std::string& sent = sent_[port];
    // Taking back more than was logged empties the log instead of wrapping below zero. No waiter
    // is woken, since removing text cannot fulfil a wait.
    sent.resize(sent.size() - std::min(n, sent.size()));
}

void Transcript::addCommand(PortId port, std::string line)
{
    {
        std::lock_guard lock(mutex_);
        commands_.emplace_back(port, std::move(line));
    }
    changed_.notify_all();
}

void Transcript::addBody(std::string body)
{
    {
        std::lock_guard lock(mutex_);
        bodies_.push_back(std::move(body));
    }
    changed_.notify_all();
}

std::string Transcript::received(PortId port) const
{
    std::lock_guard lock(mutex_);
    auto it = received_.find(port);
    return it == received_.end() ? std::string() : it->second;
}

std::string Transcript::sent(PortId port) const
{
    std::lock_guard lock(mutex_);
    auto it = sent_.find(port);
    return it == sent_.end() ? std::string() : it->second;
}

std::vector<std::string> Transcript::commands() const
{
    std::lock_guard lock(mutex_);
    std::vector<std::string> lines;
    for (const auto& [port, line] : commands_)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> Transcript::commands(PortId port) const
{
    std::lock_guard lock(mutex_);
    std::vector<std::string> lines;
    // Keeps the order in which the port's commands were logged.
    for (const auto& [from, line] : commands_)
        if (from == port)
            lines.push_back(line);
    return lines;
}

std::vector<std::string> Transcript::bodies() const
{
    std::lock_guard lock(mutex_);
    return bodies_;
}

bool Transcript::waitForCommands(std::size_t n, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    // Counts the commands of all ports since the last clear(), not since this call. If n are
    // already there it returns true at once; on timeout it returns false.
    return changed_.wait_for(lock, timeout, [&] { return commands_.size() >= n; });
}

bool Transcript::waitForSent(PortId port, std::string_view text, std::chrono::milliseconds timeout) const
{
    return waitForText(sent_, port, text, timeout);
}

bool Transcript::waitForReceived(PortId port, std::string_view text, std::chrono::milliseconds timeout) const
{
    return waitForText(received_, port, text, timeout);
}

bool Transcript::waitForText(const std::map<PortId, std::string>& stream, PortId port, std::string_view text,
                             std::chrono::milliseconds timeout) const
{
    // The caller passes the map by reference without holding the lock; its contents are read only
    // from here on, under the mutex.
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] {
        // A port with no traffic yet has no entry, so the wait goes on until one appears. Text
        // logged before the call counts as well.
        auto it = stream.find(port);
        return it != stream.end() && it->second.find(text) != std::string::npos;
    });
}

void Transcript::clear()
{
    std::lock_guard lock(mutex_);
    received_.clear();
    sent_.clear();
    commands_.clear();
    bodies_.clear();
}

} // namespace modemsim
