#pragma once
// Opening the SDK libraries from PEMDASH_SDK_DIR (default "/usr/lib") and
// filling the function tables by name. Libraries stay open until the
// process ends; a second load only looks the names up again.
#include <string>
#include <vector>

#include "SdkApi/SdkApiTables.h"

class CLoadLibrary {
public:
    // dlopen with every symbol bound at once; the loader's error is printed.
    void* LoadLibraryA(const char* path);
    void* GetProcAddress(void* handle, const char* name);
    void FreeLibrary(void* handle);

    bool LoadSdkApiDll(SDK_API* table);
    bool LoadDeviceApiDll(DEVICE_API* table);
    bool LoadCodecApiDll(SDK_CODEC_API* table);
    bool LoadVousbApiDll(VOUSB_API* table);
    // The WLAN and network-data libraries are not used on this platform.
    bool LoadWIFIApiDll(WIFI_API*) { return true; }
    bool LoadNetDataApiDll(NETDATA_API*) { return true; }

    bool GetSDKApiProcAddress(const char* path, SDK_API* table);
    bool GetDeviceApiProcAddress(const char* path, DEVICE_API* table);
    bool GetCodecApiProcAddress(const char* path, SDK_CODEC_API* table);
    bool GetVousbApiProcAddress(const char* path, VOUSB_API* table);
    bool GetWIFIApiProcAddress(const char* path, WIFI_API* table);
    bool GetNetDataApiProcAddress(const char* path, NETDATA_API* table);

    void FreeSdkApiDll(SDK_API*) {}
    void FreeDeviceApiDll(DEVICE_API*) {}
    void FreeCodecApiDll(SDK_CODEC_API*) {}
    void FreeVousbApiDll(VOUSB_API*) {}
    void FreeWIFIApiDll(WIFI_API*) {}
    void FreeNetDataApiDll(NETDATA_API*) {}
};

// What the last load found missing: libraries that did not open, and
// "<library>:<name>" for every name a library lacks.
struct SdkLoadReport {
    std::vector<std::string> missingLibraries;
    std::vector<std::string> missingExports;
};

// True when the four libraries are loaded, loading them on the first call.
bool LoadR19QSdkDll();
// Lets the next LoadR19QSdkDll look every name up again (SDK shut down).
void ResetR19QSdkDllLoaded();
SdkLoadReport GetSdkLoadReport();
// The folder the libraries are loaded from.
std::string SdkLibraryFolder();
// Opens the four libraries and fills their tables on the start's worker, so
// LoadR19QSdkDll (which waits for it, or does it itself if not begun) finds them loaded. Called once, as the program
// starts, in the program's folder (a missing library is logged there).
void StartSdkLibraryPreload();

// Slot names in slot order (null for the handle and for empty slots).
struct SdkTableNames {
    const char* const* names;
    int count;
};
SdkTableNames SdkApiSlotNames();
SdkTableNames DeviceApiSlotNames();
SdkTableNames CodecApiSlotNames();
SdkTableNames VousbApiSlotNames();
