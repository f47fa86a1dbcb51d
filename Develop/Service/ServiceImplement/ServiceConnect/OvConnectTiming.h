#pragma once
// The connection service's fixed intervals, injectable so tests run in milliseconds.
// The defaults are the program's: retry and reconnect 5 s; while a window shows, the
// connection-time tick and the statistics poll once a second (what the traffic graph
// and the timers can show); while every window is hidden (in the tray) the statistics
// every 10 s, for the data limit, and no time tick.
struct OvConnectTiming {
    int retryMs = 5000;
    int reconnectMs = 5000;
    int connectTimeMs = 1000;
    int pollMs = 1000;
    int hiddenPollMs = 10000;

    static OvConnectTiming Get();
    static void Set(const OvConnectTiming &timing);
};
