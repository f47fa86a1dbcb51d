#pragma once
// One transaction's records for the transport tests; the response lives on the heap.
#include <cstring>
#include <memory>
#include <string>

#include "at/AtRecords.h"

namespace pemtest::at {

struct Exchange {
    AT_CMD_T command{};
    std::unique_ptr<AT_RES_T> response = std::make_unique<AT_RES_T>();
    int rc = -1;

    Exchange(u16 id, u8 form, const std::string& parameters = {})
    {
        std::memset(response.get(), 0, sizeof(AT_RES_T));
        command.id = id;
        command.form = form;
        std::strncpy(command.parameters, parameters.c_str(), sizeof(command.parameters) - 1);
    }
    std::string text() const { return response->text; }
    int kind() const { return response->kind; }
};

} // namespace pemtest::at
