// Renders SVG pictures into the PNG (or PNG-in-ICO) files the program's style sheets
// and pictures name: pem-svg-to-png <source.svg> <target.png|target.ico> [more pairs]
// Each picture keeps the size its SVG declares.
#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

namespace {

// Lowest byte first, so littleEndian(22, 4) gives the hex bytes 16 00 00 00.
QByteArray littleEndian(quint32 value, int bytes)
{
    QByteArray out;
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xff));
    return out;
}

// An ICO file holding one PNG picture.
QByteArray icoOf(QSize size, const QByteArray &png)
{
    // The six-byte ICO header: a reserved zero, type 1 for an icon, and one picture.
    QByteArray ico = littleEndian(0, 2) + littleEndian(1, 2) + littleEndian(1, 2);
    // The directory entry has one byte for each side, and the format reads 0 as 256. A width of 48
    // is stored as 48, while 256 and above is stored as 0.
    ico += char(size.width() >= 256 ? 0 : size.width());
    ico += char(size.height() >= 256 ? 0 : size.height());
    ico += littleEndian(0, 2) + littleEndian(1, 2) + littleEndian(32, 2);
    // The picture data starts at offset 22, right behind the 6-byte header and the single 16-byte
    // entry.
    ico += littleEndian(quint32(png.size()), 4) + littleEndian(6 + 16, 4);
    return ico + png;
}

bool render(const QString &source, const QString &target)
{
    QSvgRenderer renderer(source);
    if (!renderer.isValid())
        return false;
    QImage image(renderer.defaultSize(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, which would show wherever the SVG draws nothing.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return false;
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // The suffix test is case-sensitive; other names get the bare PNG bytes.
    const QByteArray data = target.endsWith(QLatin1String(".ico")) ? icoOf(image.size(), png) : png;
    return out.write(data) == data.size();
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // argv[0] counts too, so complete pairs make argc odd: two pairs give 5.
    if (argc < 3 || argc % 2 == 0) {
        std::fprintf(stderr, "usage: pem-svg-to-png <source.svg> <target.png|.ico> [more pairs]\n");
        return 2;
    }
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!render(QString::fromLocal8Bit(argv[i]), QString::fromLocal8Bit(argv[i + 1]))) {
            std::fprintf(stderr, "cannot render %s into %s\n", argv[i], argv[i + 1]);
            // The first failure ends the run; targets written before it stay on disk.
            return 1;
        }
    }
    return 0;
}
