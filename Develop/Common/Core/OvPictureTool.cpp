#include "OvPictureTool.h"

#include "OvGlobalEnv.h"

OvPictureTool *OvPictureTool::m_Instance = nullptr;

OvPictureTool::OvPictureTool() : m_SkinDir(OvGlobalEnv::GetSkinAbsolutePath()) {}

OvPictureTool *OvPictureTool::GetInstance()
{
    if (!m_Instance)
        m_Instance = new OvPictureTool;
    return m_Instance;
}

QPixmap OvPictureTool::GetFilePixmap(const QString &name)
{
    return QPixmap(QDir::toNativeSeparators(OvGlobalEnv::GetSkinAbsolutePath() + QDir::separator() + name));
}

QString OvPictureTool::AbsolutePicFilePath(const QString &dir, const QString &file) const
{
    return QDir::toNativeSeparators(m_SkinDir.absoluteFilePath(dir)) + QDir::separator() + file;
}
