/*
 * Chooses the picture path for a contact record, with the record's own path winning over a stock
 * one. The form without stock paths tests the record first, so the configuration is read only when
 * needed, and then hands over to the other form.
 */
#include "OvContactPortrait.h"

#include "OvGlobalEnv.h"

#include <QDir>

OvContactPortrait::StockPictures OvContactPortrait::StockPictures::current()
{
    return {OvGlobalEnv::GetImageAbsolutePath() + QDir::separator() + QStringLiteral("photo_0.png"),
            OvGlobalEnv::GetSkinAbsolutePath() + QDir::separator() + QStringLiteral("photo_0_SIM.png")};
}

QString OvContactPortrait::pathOf(const OvContactRecord &record, const StockPictures &stock)
{
    if (!record.getHeadPortraitPath().isEmpty())
        return record.getHeadPortraitPath();
    switch (record.getLocation()) {
    case 1: return stock.pc;
    case 0: return stock.sim;
    default: return QString();
    }
}

QString OvContactPortrait::pathOf(const OvContactRecord &record)
{
    if (!record.getHeadPortraitPath().isEmpty())
        return record.getHeadPortraitPath();
    return pathOf(record, StockPictures::current());
}
