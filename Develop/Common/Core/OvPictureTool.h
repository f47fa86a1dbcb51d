#pragma once
// Loads pictures from the skin folder. One instance, made at first use, never freed.
#include <QDir>
#include <QPixmap>
#include <QString>

class OvPictureTool {
public:
    static OvPictureTool *GetInstance();
    static QPixmap GetFilePixmap(const QString &name);
    QString AbsolutePicFilePath(const QString &dir, const QString &file) const;

    OvPictureTool(const OvPictureTool &) = delete;
    OvPictureTool &operator=(const OvPictureTool &) = delete;

private:
    OvPictureTool();
    static OvPictureTool *m_Instance;
    QDir m_SkinDir;
};
