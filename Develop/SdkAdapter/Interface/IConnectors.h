#pragma once
// Interfaces of the data connector and the Wi-Fi connector.
#include "Interface/IRaxComponent.h"

class IRasConnector : public IAbstractConnector {};
class IWifiConnector : public IAbstractConnector {};
