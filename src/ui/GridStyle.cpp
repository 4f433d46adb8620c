#include "GridStyle.h"
#include "ConfiguredGrid.h"
#include "GridTableView.h"
#include "core/Lookups.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

QColor GridBackground()
{
    return QColor(247, 251, 255);
}

void LoadDicGrid(TDicGrid &def, int gridId)
{
    GridDefinitions::readOptions(gridId, def);
}

void ApplyGridStyle(TDicGrid &def, ConfiguredGrid *grid, int gridId)
{
    // The common painter is always attached; the background is set here for -1 too.
    QPalette pal = grid->view()->palette();
    pal.setColor(QPalette::Base, GridBackground());
    grid->view()->setPalette(pal);
    if (gridId < 0)
        return;

    grid->clearColumns();
    const bool found = GridDefinitions::readOptions(gridId, def);
    const QList<GridColumn> cols = GridDefinitions::readColumns(gridId, def.showHiddenColumns);
    grid->setColumns(cols);

    if (!found)
        return;   // columns only; options and footer stay as they were
    grid->applyOptions(def);
    grid->setTitleFilters(def.STFilter == 1);
    grid->setPacketRec(def.PacketRec);
    if (def.EhSumList < 0) {
        grid->setFooter(false);
    } else {
        const QColor colour = def.EhSumListCol.trimmed().isEmpty() ? QColor() : HtmlToColor(def.EhSumListCol);
        const bool label = def.EhSumList < cols.size() && !def.EhFootText.isEmpty();
        grid->setFooter(true, label ? def.EhSumList : -1, label ? def.EhFootText : QString(), colour);
    }
}

int GetPacketRec(int gridId)
{
    return GridDefinitions::packetRec(gridId);
}

void SetPacketRec(int gridId, int rows)
{
    GridDefinitions::setPacketRec(gridId, rows);
}

QString GetGridFormula(int gridId)
{
    return GridDefinitions::formula(gridId);
}

QString GetGridCaption(int gridId, const QString &field)
{
    return GridDefinitions::caption(gridId, field);
}

QString DecimalFormat(int n)
{
    return n >= 1 ? QStringLiteral("0.") + QString(n, QLatin1Char('0')) : QString();
}

namespace {
QColor mixed(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(a.redF() * (1 - t) + b.redF() * t, a.greenF() * (1 - t) + b.greenF() * t,
                            a.blueF() * (1 - t) + b.blueF() * t);
}
}

bool GridFollowsDarkScheme()
{
    return QGuiApplication::palette().color(QPalette::Base).lightness() < 128;
}

QColor GridCellTint(const QColor &colour)
{
    if (!GridFollowsDarkScheme())
        return colour;
    // A configured or highlight colour as a tint of the dark field colour,
    // so that the scheme's light text stays readable on it.
    return mixed(QGuiApplication::palette().color(QPalette::Base), colour, 0.3);
}

QColor GridLineColour()
{
    if (!GridFollowsDarkScheme())
        return QColor(0xD9, 0xD9, 0xD9);
    const QPalette pal = QGuiApplication::palette();
    return mixed(pal.color(QPalette::Base), pal.color(QPalette::Text), 0.18);
}

void StripedRowColors(int recordNumber, bool selected, QColor *background, QColor *text)
{
    if (GridFollowsDarkScheme()) {
        // Under a dark colour scheme the delivered light stripes with black
        // text would glare from every screen: rows alternate between the
        // scheme's field colours and take its text and selection colours.
        const QPalette pal = QGuiApplication::palette();
        if (selected) {
            // Deeper than the scheme's accent, so that its light text reads.
            *background = pal.color(QPalette::Highlight).darker(135);
            *text = pal.color(QPalette::HighlightedText);
        } else {
            *background = pal.color(recordNumber % 2 == 1 ? QPalette::Base : QPalette::AlternateBase);
            *text = pal.color(QPalette::Text);
        }
        return;
    }
    if (selected) {
        *background = HtmlToColor(QStringLiteral("#C0504D"));
        *text = Qt::white;
        return;
    }
    *background = (recordNumber % 2 == 1) ? QColor(Qt::white) : HtmlToColor(QStringLiteral("#FDE9D9"));
    *text = Qt::black;
}

void PaintStripedRow(QPainter *painter, const QRect &rect, int recordNumber, bool selected)
{
    QColor back, fore;
    StripedRowColors(recordNumber, selected, &back, &fore);
    painter->fillRect(rect, back);
    painter->setPen(fore);
}
