#pragma once
// Pure readers of the vendor message and phonebook answers.
#include <cstddef>
#include <string_view>

#include "pem/PemTypes.h"

namespace pem::at::vendor {

// "(<first>-<last>)" then comma- or blank-separated numbers: exactly count
// values in all (the range's two included) into values; false (values
// untouched) when any is missing or not a number.
bool readRangeAnswer(std::string_view data, s32* values, std::size_t count);

} // namespace pem::at::vendor
