/*
 * Draws the day-by-day share chart. setDays keeps the days and the caption and asks for a repaint.
 * paintEvent lays everything out again from the widget's current size each time: a bold caption
 * cut short to fit, then a message alone when there are no days, or else a five-line scale, a
 * coloured bar per day, each bar's percentage where it fits and the dates below.
 */
#include "editor/ShareChart.h"
#include <cmath>

#include <QPainter>
#include <algorithm>

namespace {

constexpr int Margin = 10;
constexpr int AxisGap = 6;    // between the scale's numbers and the chart
constexpr int MaxBarWidth = 44;
constexpr int LabelGap = 8;   // the least room between two dates below the bars
constexpr int Steps = 4;      // 0, 25, 50, 75, 100 %

const QString NoDays = QStringLiteral("Нет ответов по этому списку за выбранные дни.");

// A day at 79 % is yellow and a day at 80 % is green.
QColor barColour(int percent)
{
    if (percent >= 80)
        return QColor(76, 175, 80);
    if (percent >= 50)
        return QColor(240, 190, 50);
    return QColor(220, 80, 60);
}

} // namespace

int rightPercent(const DayShare &day)
{
    // Adding half the divisor rounds to the nearest percent: 2 right of 3 gives (200 + 1) / 3 =
    // 67. A day with nothing answered gives 0 instead of dividing by zero.
    return day.answered > 0 ? (day.right * 100 + day.answered / 2) / day.answered : 0;
}

ShareChart::ShareChart(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("shareChart"));
    // Qt then does not clear the background first, so the white fill at the top of paintEvent is
    // what keeps earlier drawing from showing through.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ShareChart::setDays(const QList<DayShare> &days, const QString &caption)
{
    m_days = days;
    m_caption = caption;
    update();
}

void ShareChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics metrics(font());
    const int line = metrics.height();

    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    const QRect captionRect(Margin, Margin, width() - 2 * Margin, line);
    painter.setPen(Qt::black);
    painter.drawText(captionRect, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(bold).elidedText(m_caption, Qt::ElideRight, captionRect.width()));
    painter.setFont(font());
    if (m_days.isEmpty()) {
        painter.setPen(Qt::darkGray);
        painter.drawText(rect().adjusted(Margin, captionRect.bottom() + Margin, -Margin, -Margin),
                         Qt::AlignCenter | Qt::TextWordWrap, NoDays);
        return;
    }

    // The chart: the scale on the left, the percentages above the bars, the dates below.
    const int scaleWidth = metrics.horizontalAdvance(QStringLiteral("100 %"));
    // Starts one text line below the caption, leaving room for the percentage over a full bar. The
    // height of 0 is replaced just below.
    const QRect plot(Margin + scaleWidth + AxisGap, captionRect.bottom() + Margin + line,
                     width() - 2 * Margin - scaleWidth - AxisGap, 0);
    const int bottom = height() - Margin - line - AxisGap;
    // Kept at least one pixel high, so a very short widget still gets positive heights in the bar
    // arithmetic.
    const QRect area(plot.left(), plot.top(), plot.width(), std::max(1, bottom - plot.top()));
    for (int step = 0; step <= Steps; ++step) {
        // Integer quarters of the height from the bottom: with a height of 201 the lines lie 0,
        // 50, 100, 150 and 201 pixels up.
        const int y = area.bottom() - area.height() * step / Steps;
        painter.setPen(step == 0 ? QColor(Qt::black) : QColor(220, 220, 220));
        painter.drawLine(area.left(), y, area.right(), y);
        painter.setPen(Qt::black);
        painter.drawText(QRect(Margin, y - line / 2, scaleWidth, line), Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("%1 %").arg(100 * step / Steps));
    }

    // The bars keep half a date's room from either end, so that the first and the
    // last date stay clear of the scale and of the edge.
    const int dateWidth = metrics.horizontalAdvance(QStringLiteral("00.00")) + LabelGap;
    const qreal barsLeft = area.left() + dateWidth / 2.0;
    // Each day gets an equal share of the width left after the half-date margins, never under one
    // pixel.
    const qreal slot = std::max(1.0, qreal(area.width() - dateWidth) / m_days.size());
    const qreal barWidth = std::clamp(slot * 0.7, 1.0, qreal(MaxBarWidth));
    // A date every so many bars, so that no two dates touch.
    const int every = std::max(1, int(std::ceil(dateWidth / slot)));
    const int percentWidth = metrics.horizontalAdvance(QStringLiteral("100 %"));
    for (int i = 0; i < m_days.size(); ++i) {
        const DayShare &day = m_days.at(i);
        const int percent = rightPercent(day);
        const qreal middle = barsLeft + slot * (i + 0.5);
        const qreal top = area.bottom() - area.height() * percent / 100.0;
        const QRectF bar(middle - barWidth / 2, top, barWidth, area.bottom() - top);
        painter.fillRect(bar, barColour(percent));
        painter.setPen(Qt::black);
        // The percentage is drawn only when the slot is at least two pixels wider than the text
        // "100 %".
        if (slot >= percentWidth + 2)
            painter.drawText(QRectF(middle - slot / 2, top - line, slot, line), Qt::AlignHCenter | Qt::AlignBottom,
                             QStringLiteral("%1 %").arg(percent));
        if (i % every == 0)
            painter.drawText(QRectF(middle - dateWidth / 2.0, area.bottom() + AxisGap, dateWidth, line),
                             Qt::AlignHCenter | Qt::AlignTop, day.date.toString(QStringLiteral("dd.MM")));
    }
}
