#include "OvPictureTool.h"

#include "OvGlobalEnv.h"

#include <QFileInfo>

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
    // A picture that is not there (or no name, a state without a picture) is no
    // picture. Asked for it, Qt's image reader tries the name with the suffix of every
    // image format it knows, and so loads the plugin of every format for good.
    const QString path = QDir::toNativeSeparators(OvGlobalEnv::GetSkinAbsolutePath() + QDir::separator() + name);
    if (name.isEmpty() || !QFileInfo(path).isFile())
        return QPixmap();
    return QPixmap(path);
}

QString OvPictureTool::AbsolutePicFilePath(const QString &dir, const QString &file) const
{
    return QDir::toNativeSeparators(m_SkinDir.absoluteFilePath(dir)) + QDir::separator() + file;
}
