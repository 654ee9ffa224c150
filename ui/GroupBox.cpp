#include "ui/GroupBox.h"
#include <QPainter>
#include <QStyle>

namespace {

constexpr int CaptionIndent = 8;
constexpr int CaptionGap = 2;

} // namespace

GroupBox::GroupBox(QWidget *parent) : QGroupBox(parent) {}

QRect GroupBox::frameRect() const
{
    const int lineTop = fontMetrics().height() / 2 - 1;
    return rect().adjusted(0, lineTop, 0, 0);
}

QRect GroupBox::captionRect() const
{
    if (title().isEmpty())
        return {};
    const QFontMetrics metrics = fontMetrics();
    return {CaptionIndent, 0, metrics.horizontalAdvance(title()), metrics.height()};
}

void GroupBox::paintEvent(QPaintEvent *)
{
    // An etched frame: a light line one pixel right of and below a shadow line. The
    // style's own group-box frame is not used, because it leaves room above itself for
    // the caption.
    QPainter painter(this);
    const QRect frame = frameRect();
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(frame.adjusted(1, 1, -1, -1));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(frame.adjusted(0, 0, -2, -2));
    const QRect caption = captionRect();
    if (caption.isEmpty())
        return;
    // The caption interrupts the line, with a little room on either side.
    painter.fillRect(caption.adjusted(-CaptionGap, 0, CaptionGap, 0), palette().window());
    style()->drawItemText(&painter, caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, palette(),
                          isEnabled(), title(), QPalette::WindowText);
}
