/*
 * Runs a view's own delegate against a paint device that has no pixels and collects the texts it
 * draws. ofRow prepares the style option and the painter, the device answers the size questions,
 * and the engine receives the drawing calls and keeps only the text items.
 */
#include "OvPaintedTexts.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QStyleOptionViewItem>

namespace {

// A paint engine that draws nothing and keeps the texts with their fonts.
class PaintedTextsEngine : public QPaintEngine {
public:
    // Claiming all features keeps QPainter from emulating missing ones, which could turn drawing
    // into pixmaps.
    PaintedTextsEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF &, const QTextItem &item) override
    {
        // One entry is kept per text item, so a string that QPainter splits into several items
        // gives several entries.
        if (!item.text().isEmpty())
            texts << (item.font().bold() ? QStringLiteral("*") : QString()) + item.text();
    }
    Type type() const override { return QPaintEngine::User; }

    QStringList texts;
};

class PaintedTextsDevice : public QPaintDevice {
public:
    explicit PaintedTextsDevice(QSize size) : m_Size(size) {}
    // The method is const but must hand out a writable engine, hence the mutable member.
    QPaintEngine *paintEngine() const override { return &m_Engine; }
    const QStringList &texts() const { return m_Engine.texts; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return m_Size.width();
        case PdmHeight: return m_Size.height();
        // Millimetres at 96 dpi, in whole numbers: 960 px give 254 mm, and 96 px give 25.
        case PdmWidthMM: return m_Size.width() * 254 / 960;
        case PdmHeightMM: return m_Size.height() * 254 / 960;
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    QSize m_Size;
    mutable PaintedTextsEngine m_Engine;
};

} // namespace

QStringList OvPaintedTexts::ofRow(QAbstractItemView *view, const QModelIndex &index)
{
    if (!view || !index.isValid())
        return {};
    QAbstractItemDelegate *delegate = view->itemDelegateForIndex(index);
    if (!delegate)
        return {};
    QStyleOptionViewItem option;
    option.initFrom(view->viewport());
    option.font = view->font();
    option.rect = view->visualRect(index);
    // The device is only as large as the row, so the row is painted from its origin and not from
    // its place in the viewport.
    option.rect.moveTo(0, 0);
    // A row without a visible rectangle takes the delegate's own size, so its texts can still be
    // read.
    if (option.rect.isEmpty())
        option.rect.setSize(delegate->sizeHint(option, index));
    // The row is painted as enabled even when the viewport is disabled.
    option.state |= QStyle::State_Enabled;
    PaintedTextsDevice device(option.rect.size());
    QPainter painter(&device);
    delegate->paint(&painter, option, index);
    painter.end();
    return device.texts();
}
