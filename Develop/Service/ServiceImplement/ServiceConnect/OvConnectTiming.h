#pragma once
// The connection service's fixed intervals, injectable so tests run in milliseconds.
// The defaults are the program's: retry and reconnect 5 s, the connection-time tick
// and the statistics poll 500 ms.
struct OvConnectTiming {
    int retryMs = 5000;
    int reconnectMs = 5000;
    int connectTimeMs = 500;
    int pollMs = 500;

    static OvConnectTiming Get();
    static void Set(const OvConnectTiming &timing);
};
