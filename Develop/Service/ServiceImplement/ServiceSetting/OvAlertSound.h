#pragma once
// The alert sounds as the pages and panels ask for them: an event's sound goes to the
// system settings service, which decides from "OvConfig.xml" (section AlertConfig,
// read at every call) which file plays and whether it is muted, and hands it to the
// one player (OvAlertSoundPlayer).
#include "OvAlertSoundPlayer.h"

#include <QString>

class OvAlertSound {
public:
    // The alert events, as the system settings number them.
    enum AlertSound { Connected = 0, Disconnected = 1, NewSms = 2, IncomingCall = 3 };

    OvAlertSound() = delete;

    // Plays the file whatever the mute switches say; false for an empty name or when
    // the script cannot be started.
    static bool playAlertSound(const QString &file);
    // Asks the system settings service for the event's sound (every value other than 1,
    // 2 and 3 is the connected alert); false only when the service is not there.
    static bool playAlertSoundType(int sound);
    // The file and mute keys of an event in AlertConfig.
    static QString fileKey(int sound);
    static QString muteKey(int sound);

    using Launcher = OvAlertSoundPlayer::Launcher;
    // See OvAlertSoundPlayer::setLauncher.
    static void setLauncher(Launcher launcher) { OvAlertSoundPlayer::setLauncher(std::move(launcher)); }
};
