// The ECM interface lookup through "/sys/class/net".
#include "dataconn/EcmInterface.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <vector>

#include "dataconn/InterfaceInfo.h"
#include "pem/PemSysPath.h"

namespace pem::net {
namespace {

// Looks for the modem's interface by comparing the USB vendor digits in each candidate's modalias
// with the expected id. findEcmInterface collects the valid names, sorts them and returns the
// first one accepted by modaliasHasVendor. A modalias that cannot be read becomes empty text,
// which matches no vendor, so such an interface is passed over.
constexpr std::string_view kUsbPrefix = "usb:v";
constexpr std::size_t kVendorDigits = 4;
constexpr std::size_t kModaliasMax = 512;

std::string firstLine(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::string line;
    if (in) std::getline(in, line);
    if (line.size() > kModaliasMax) line.resize(kModaliasMax);
    return line;
}

} // namespace

bool modaliasHasVendor(std::string_view modalias, u16 vendor)
{
    if (!modalias.starts_with(kUsbPrefix) || modalias.size() < kUsbPrefix.size() + kVendorDigits) return false;
    const std::string_view digits = modalias.substr(kUsbPrefix.size(), kVendorDigits);
    unsigned value = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    // The end check refuses a partly hex field such as "7C3G", where parsing stops after three
    // digits. "7c3f" and "7C3F" both give 31807.
    return ec == std::errc() && ptr == digits.data() + digits.size() && value == vendor;
}

std::optional<std::string> findEcmInterface()
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::directory_iterator it(pem::sysPath("/sys/class/net"), ec);
    if (ec) return std::nullopt;
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : it) {
        std::string name = entry.path().filename().string();
        if (validInterfaceName(name)) names.push_back(std::move(name));
    }
    // Directory order is unspecified; sorting makes the choice repeatable when several interfaces
    // match.
    std::sort(names.begin(), names.end());
    const fs::path base = pem::sysPath("/sys/class/net");
    for (const std::string& name : names)
        if (modaliasHasVendor(firstLine(base / name / "device" / "modalias"))) return name;
    return std::nullopt;
}

} // namespace pem::net
