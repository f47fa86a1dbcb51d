#pragma once
// The SIM toolkit of the simulated card: a main menu with items that open a
// select-item menu, show a text or ask for input, and the terminal responses
// the SDK sent. Standard vendor modems announce proactive commands with
// +ZPSTM, +ZSTI, +ZDIST, +ZGINK, +ZGINP and +ZEND; star-command (Icera) modems with
// "+TSTC: <type hex>", after which the host reads the parameters with *TSTGC.
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace modemsim {

struct ToolkitMenu {
    std::string title;
    std::vector<std::pair<int, std::string>> items; // id, text
};

struct ToolkitState {
    ToolkitMenu mainMenu{"PEM Services", {{1, "News"}, {2, "Balance"}, {3, "Settings"}}};
    // Main items that open a select-item menu, show a text or ask for input.
    std::map<int, ToolkitMenu> subMenus{{3, {"Settings", {{31, "Language"}, {32, "Ring tone"}}}}};
    std::map<int, std::string> texts{{1, "Today: sunny"}};
    std::map<int, std::string> inputs{{2, "Enter PIN"}};
    // Sub-menu items that ask for one key (get inkey).
    std::map<int, std::string> inkeys{{32, "Ring tone 1-9?"}};
    int pendingType = 0;                  // star family: the announced command type (21, 23, 24, 25)
    int chosenMain = 0;                   // the main item of the running session
    std::string profile;                  // *TSTPD
    std::vector<std::string> responses;   // terminal responses and choices, as sent
};

} // namespace modemsim
