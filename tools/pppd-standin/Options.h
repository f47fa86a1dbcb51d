#pragma once
// The options of pppd that the stand-in understands. An option it does not
// know is an error, as it is for pppd.
#include <optional>
#include <string>
#include <string_view>

namespace standin {

struct Options {
    std::string device;  // logical name ("/dev/modemttyUSB1")
    std::string connect; // the connect command line
    std::string user;
    bool usePeerDns = false;
    bool refusePap = false;
    bool refuseChap = false;
    bool noDetach = false;
};

struct OptionsResult {
    std::optional<Options> options;
    std::string error; // when options is empty
};

OptionsResult parseOptions(std::string_view text);

} // namespace standin
