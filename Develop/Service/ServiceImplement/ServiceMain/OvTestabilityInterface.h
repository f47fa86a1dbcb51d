#pragma once
// The interface a testability plug-in declares; the program calls its one operation
// once after loading it.
#include <QtPlugin>

class OvTestabilityInterface {
public:
    virtual ~OvTestabilityInterface() = default;
    virtual void Initialize() = 0;
};

#define OvTestabilityInterface_iid "org.pemdash.TestabilityInterface/1.0"
Q_DECLARE_INTERFACE(OvTestabilityInterface, OvTestabilityInterface_iid)

// Loads "testability/libtestability.so" from Qt's plug-in folder when
// FeatureSwitch/Feature_LoadTestabilityPlugin is not 0; nothing otherwise.
void OvTestPlugin();
