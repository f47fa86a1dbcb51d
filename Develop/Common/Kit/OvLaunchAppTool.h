#pragma once
// Starts other programs detached from the GUI, so that they outlive it. Programs are
// started with an argument vector; no shell is involved.
#include <QString>
#include <QStringList>

class OvLaunchAppTool
{
public:
    static OvLaunchAppTool *GetInstance();

    // Splits the line into program and arguments at blanks (double quotes group words)
    // and starts it. An empty line starts nothing and returns false.
    bool launchApp(const QString &commandLine);
    bool launchApp(const QString &program, const QStringList &arguments);
    // Nothing to prepare on this platform.
    bool doPreLauchAppForUninstall();

    OvLaunchAppTool(const OvLaunchAppTool &) = delete;
    OvLaunchAppTool &operator=(const OvLaunchAppTool &) = delete;

private:
    OvLaunchAppTool() = default;
    static OvLaunchAppTool *m_Instance;
};
