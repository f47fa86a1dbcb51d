// The start's warm-up loads the plugins of the image formats it is given, and no other.
#include "OvStartWarmUp.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

QByteArray mappedFiles()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
}

TEST(StartWarmUpTest, LoadsThePluginsOfTheGivenFormatsOnly)
{
    if (mappedFiles().contains("plugins/imageformats/"))
        GTEST_SKIP() << "an image format's plugin was loaded before the test";
    OvStartWarmUp::Start({"svg", "ico"});
    OvStartWarmUp::Finish();
    const QByteArray mapped = mappedFiles();
    for (const char *given : {"imageformats/libqsvg", "imageformats/libqico"})
        EXPECT_TRUE(mapped.contains(given)) << given;
    // Left to detect the format of the empty device, the reader loaded every plugin.
    for (const char *other : {"imageformats/libqgif", "imageformats/libqjpeg"})
        EXPECT_FALSE(mapped.contains(other)) << other;
}

} // namespace
