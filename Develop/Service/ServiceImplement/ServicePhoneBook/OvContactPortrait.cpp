#include "OvContactPortrait.h"

#include "OvGlobalEnv.h"

#include <QDir>

QString OvContactPortrait::pathOf(const OvContactRecord &record)
{
    if (!record.getHeadPortraitPath().isEmpty())
        return record.getHeadPortraitPath();
    switch (record.getLocation()) {
    case 1: return OvGlobalEnv::GetImageAbsolutePath() + QDir::separator() + QStringLiteral("photo_0.png");
    case 0: return OvGlobalEnv::GetSkinAbsolutePath() + QDir::separator() + QStringLiteral("photo_0_SIM.png");
    default: return QString();
    }
}
