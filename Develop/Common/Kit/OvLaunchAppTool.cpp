#include "OvLaunchAppTool.h"

#include <QProcess>

OvLaunchAppTool *OvLaunchAppTool::m_Instance = nullptr;

OvLaunchAppTool *OvLaunchAppTool::GetInstance()
{
    if (!m_Instance)
        m_Instance = new OvLaunchAppTool;
    return m_Instance;
}

bool OvLaunchAppTool::launchApp(const QString &commandLine)
{
    QStringList words = QProcess::splitCommand(commandLine);
    if (words.isEmpty())
        return false;
    const QString program = words.takeFirst();
    return launchApp(program, words);
}

bool OvLaunchAppTool::launchApp(const QString &program, const QStringList &arguments)
{
    if (program.isEmpty())
        return false;
    return QProcess::startDetached(program, arguments);
}

bool OvLaunchAppTool::doPreLauchAppForUninstall()
{
    return true;
}
