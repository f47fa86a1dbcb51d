#pragma once
// The connection service's fixed intervals, injectable so tests run in milliseconds.
// The defaults are the program's: retry and reconnect 5 s; while a window shows, the
// connection-time tick and the statistics poll once a second (what the traffic graph
// and the timers can show); while every window is hidden (in the tray) no time tick,
// and the statistics at the slow paces below.
struct OvConnectTiming {
    int retryMs = 5000;
    int reconnectMs = 5000;
    int connectTimeMs = 1000;
    int pollMs = 1000;
    // Hidden, on a link whose last counters cannot be taken at its end (a USB network
    // interface, which outlives the session): every 10 s, so a drop loses at most that.
    int hiddenPollMs = 10000;
    // Hidden, on a link whose counters come with its deletion (ppp0): with a data limit
    // on, once a minute (the limit's warnings are shares of a period's total, a minute
    // late at most); with none, a pass a day, which nothing needs.
    int hiddenLimitPollMs = 60000;
    int hiddenIdlePollMs = 24 * 3600 * 1000;

    static OvConnectTiming Get();
    static void Set(const OvConnectTiming &timing);
};
