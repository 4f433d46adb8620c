/*
 * Gives icons a single tint taken from the application palette. get() wraps a theme's symbolic
 * icon, and drawn() wraps shapes painted in code, both inside TintedIconEngine. The engine asks
 * its source icon for a pixmap, keeps only the alpha and fills it with colour(mode). Results are
 * cached in QPixmapCache under a key built from name, size, colour and state, so a palette change
 * simply produces new entries. Icons without a symbolic form are returned untinted.
 */
#include "ThemeIcon.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QPixmapCache>

namespace {
class TintedIconEngine : public QIconEngine {
public:
    TintedIconEngine(const QString &name, const QIcon &source) : m_name(name), m_source(source) {}

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        // The mode affects only the colour, so the source below is always requested in Normal
        // mode.
        const QColor c = ThemeIcon::colour(mode);
        // The colour's rgba is part of the key, so the same icon in different modes or palettes
        // never shares a cache entry.
        const QString key = QStringLiteral("vantor-icon:%1:%2x%3:%4:%5")
                                .arg(m_name).arg(size.width()).arg(size.height()).arg(c.rgba()).arg(int(state));
        QPixmap pm;
        if (QPixmapCache::find(key, &pm))
            return pm;
        const QPixmap src = m_source.pixmap(size, QIcon::Normal, state);
        // A null source pixmap is returned as-is and is not cached.
        if (src.isNull())
            return src;
        QImage img = src.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // Keep the shape (alpha), replace the colour.
        QPainter p(&img);
        // SourceIn keeps the destination's alpha and replaces every pixel's colour with c.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(img.rect(), c);
        p.end();
        pm = QPixmap::fromImage(img);
        QPixmapCache::insert(key, pm);
        return pm;
    }
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        // Requests the pixmap in device pixels. For example, a 16×16 rect at ratio 2 asks for
        // 32×32 and then draws it back at 16×16 logical size.
        QPixmap pm = pixmap((QSizeF(rect.size()) * dpr).toSize(), mode, state);
        pm.setDevicePixelRatio(dpr);
        painter->drawPixmap(rect, pm);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return m_source.actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return m_source.availableSizes(mode, state);
    }
    QIconEngine *clone() const override { return new TintedIconEngine(m_name, m_source); }
    QString key() const override { return QStringLiteral("ThemeIcon"); }
    QString iconName() override { return m_name; }
    bool isNull() override { return m_source.isNull(); }

private:
    QString m_name;
    QIcon m_source;
};
}

QColor ThemeIcon::colour(QIcon::Mode mode)
{
    const QPalette pal = QGuiApplication::palette();
    if (mode == QIcon::Selected)
        return pal.color(QPalette::Active, QPalette::HighlightedText);
    const QColor text = pal.color(QPalette::Active, QPalette::WindowText);
    if (mode != QIcon::Disabled)
        return text;
    // Half way to the background: plainly greyed on light and dark styles.
    const QColor back = pal.color(QPalette::Active, QPalette::Window);
    // The channel-wise average of text and window colours; black text on white gives
    // (127,127,127).
    return QColor((text.red() + back.red()) / 2, (text.green() + back.green()) / 2, (text.blue() + back.blue()) / 2);
}

QIcon ThemeIcon::get(const QString &name)
{
    // Adwaita ships its single-colour icons as "name-symbolic.symbolic.png".
    for (const QString &symbolic : {name + QStringLiteral("-symbolic.symbolic"), name + QStringLiteral("-symbolic")}) {
        if (QIcon::hasThemeIcon(symbolic))
            return QIcon(new TintedIconEngine(name, QIcon::fromTheme(symbolic)));
    }
    return QIcon::fromTheme(name);
}

QIcon ThemeIcon::drawn(const QString &name, const std::function<void(QPainter &)> &draw)
{
    QIcon shape;
    for (int side : {16, 24, 32, 48}) {
        QPixmap pm(side, side);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        // Scaling makes the draw callback always work in 24-unit coordinates; at 16 px the 2-unit
        // pen is drawn about 1.33 px wide.
        p.scale(side / 24.0, side / 24.0);
        p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        draw(p);
        p.end();
        shape.addPixmap(pm);
    }
    // The "drawn:" prefix keeps cache keys of drawn icons apart from theme icon names.
    return QIcon(new TintedIconEngine(QStringLiteral("drawn:") + name, shape));
}
