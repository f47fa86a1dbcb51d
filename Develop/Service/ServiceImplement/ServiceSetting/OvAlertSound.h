#pragma once
// The alert sounds of the connection: "Data/aplay.sh" beside the program is started
// detached with the sound file as its one argument (an argument vector, no shell), so
// a file name with blanks or shell characters reaches the script unchanged. Which file
// plays and whether it is muted come from "OvConfig.xml", section AlertConfig, read at
// every call.
#include <QString>
#include <QStringList>

#include <functional>

class OvAlertSound {
public:
    // The alert events, as the system settings number them.
    enum AlertSound { Connected = 0, Disconnected = 1, NewSms = 2, IncomingCall = 3 };

    OvAlertSound() = delete;

    // Plays the file whatever the mute switches say; false for an empty name or when
    // the script cannot be started.
    static bool playAlertSound(const QString &file);
    // Plays the configured file of the event unless its mute switch is a non-zero
    // number; every value other than 1, 2 and 3 is the connected alert. True when the
    // event is muted or has no file (nothing to do) or the script started.
    static bool playAlertSoundType(int sound);
    // The file and mute keys of an event in AlertConfig.
    static QString fileKey(int sound);
    static QString muteKey(int sound);

    // Tests watch the launches here: program and arguments, the launch's result
    // returned. An empty function restores the real detached start.
    using Launcher = std::function<bool(const QString &program, const QStringList &arguments)>;
    static void setLauncher(Launcher launcher);
};
