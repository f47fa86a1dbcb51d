/*
 * Keeps the faults that are switched on and tells which of them apply to a parsed line. The
 * setters file delays, refusals and inserted lines under a command key, and the queries compare
 * those keys with the line's commands. delayFor and silences only look, while the take methods use
 * up what they return. One mutex guards the rules, queued lines and garbage; the three plain
 * switches are atomics read without it.
 */
#include "Faults.h"

#include <algorithm>
#include <utility>

namespace modemsim {

// A key without a form matches the command in all its forms.
bool Faults::matches(const CommandKey& key, const ParsedCommand& command)
{
    return key.name == command.name && (!key.form || *key.form == command.form);
}

// Call with mutex_ held and don't keep the reference, since adding a rule may move the vector's
// elements. A key with a form and one without are separate rules, so both can apply to one
// command.
Faults::Rule& Faults::ruleFor(const std::string& command)
{
    CommandKey key = parseCommandKey(command);
    for (auto& rule : rules_)
        if (rule.key.name == key.name && rule.key.form == key.form)
            return rule;
    rules_.push_back({std::move(key)});
    return rules_.back();
}

void Faults::setDelay(const std::string& command, std::chrono::milliseconds delay)
{
    std::lock_guard lock(mutex_);
    ruleFor(command).delay = delay;
}

void Faults::setNoAnswer(const std::string& command, bool on)
{
    std::lock_guard lock(mutex_);
    ruleFor(command).noAnswer = on;
}

void Faults::failNext(const std::string& command, int times, std::string final)
{
    std::lock_guard lock(mutex_);
    Rule& rule = ruleFor(command);
    // A new call replaces what was left of the old count. With times 2, the next two matching
    // lines fail and the third is answered.
    rule.failures = times;
    rule.failure = std::move(final);
}

void Faults::addMidAnswer(const std::string& command, std::string line)
{
    std::lock_guard lock(mutex_);
    midAnswer_.push_back({parseCommandKey(command), std::move(line)});
}

void Faults::addGarbage(std::string bytes)
{
    std::lock_guard lock(mutex_);
    garbage_ += bytes;
}

void Faults::clear()
{
    std::lock_guard lock(mutex_);
    chunkSize_ = 0;
    oneCommandPerLine_ = false;
    silent_ = false;
    rules_.clear();
    midAnswer_.clear();
    garbage_.clear();
}

std::chrono::milliseconds Faults::delayFor(const std::vector<ParsedCommand>& commands) const
{
    std::lock_guard lock(mutex_);
    // Delays don't add up: rules of 100 ms and 300 ms that match one line give 300, and no match
    // gives 0.
    std::chrono::milliseconds longest{0};
    for (const auto& rule : rules_)
        for (const auto& command : commands)
            if (matches(rule.key, command))
                longest = std::max(longest, rule.delay);
    return longest;
}

bool Faults::silences(const std::vector<ParsedCommand>& commands) const
{
    std::lock_guard lock(mutex_);
    for (const auto& rule : rules_)
        for (const auto& command : commands)
            if (rule.noAnswer && matches(rule.key, command))
                return true;
    return false;
}

std::optional<std::string> Faults::takeFailure(const std::vector<ParsedCommand>& commands)
{
    std::lock_guard lock(mutex_);
    for (auto& rule : rules_)
        for (const auto& command : commands)
            if (rule.failures > 0 && matches(rule.key, command)) {
                // One failure is spent per line, even if several of its commands match.
                --rule.failures;
                return rule.failure;
            }
    return std::nullopt;
}

std::optional<std::string> Faults::takeMidAnswer(const std::vector<ParsedCommand>& commands)
{
    std::lock_guard lock(mutex_);
    for (auto it = midAnswer_.begin(); it != midAnswer_.end(); ++it) {
        for (const auto& command : commands) {
            if (matches(it->key, command)) {
                // The text is moved out before erase destroys its element. Returning at once
                // avoids the invalidated iterator and leaves other entries queued for later
                // answers.
                std::string line = std::move(it->line);
                midAnswer_.erase(it);
                return line;
            }
        }
    }
    return std::nullopt;
}

std::string Faults::takeGarbage()
{
    std::lock_guard lock(mutex_);
    return std::exchange(garbage_, std::string());
}

} // namespace modemsim
