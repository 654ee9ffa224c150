#include "pupil/Controls.h"
#include <QEvent>
#include <QPainter>
#include <QStyle>

namespace {

constexpr int CaptionIndent = 8;
constexpr int CaptionGap = 2;

} // namespace

TSpeedButton::TSpeedButton(QWidget *Parent) : QToolButton(Parent)
{
    setAutoRaise(true); // flat
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void TSpeedButton::SetCaptionColor(const QColor &Color)
{
    // The disabled group is left to the style, which greys the caption.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Active, QPalette::ButtonText, Color);
    palette.setColor(QPalette::Inactive, QPalette::ButtonText, Color);
    setPalette(palette);
}

bool TSpeedButton::event(QEvent *Event)
{
    // Qt shows hints of disabled widgets too; a disabled Windows control shows none.
    if (Event->type() == QEvent::ToolTip && !isEnabled()) {
        Event->ignore();
        return true;
    }
    return QToolButton::event(Event);
}

TGroupBox::TGroupBox(QWidget *Parent) : QGroupBox(Parent) {}

QRect TGroupBox::FrameRect() const
{
    const int lineTop = fontMetrics().height() / 2 - 1;
    return rect().adjusted(0, lineTop, 0, 0);
}

QRect TGroupBox::CaptionRect() const
{
    if (title().isEmpty())
        return {};
    const QFontMetrics metrics = fontMetrics();
    return {CaptionIndent, 0, metrics.horizontalAdvance(title()), metrics.height()};
}

void TGroupBox::paintEvent(QPaintEvent *)
{
    // An etched frame: a light line one pixel right of and below a shadow line. The
    // style's own group-box frame is not used, because it leaves room above itself for
    // the caption.
    QPainter painter(this);
    const QRect frame = FrameRect();
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(frame.adjusted(1, 1, -1, -1));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(frame.adjusted(0, 0, -2, -2));
    const QRect caption = CaptionRect();
    if (caption.isEmpty())
        return;
    // The caption interrupts the line, with a little room on either side.
    painter.fillRect(caption.adjusted(-CaptionGap, 0, CaptionGap, 0), palette().window());
    style()->drawItemText(&painter, caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, palette(),
                          isEnabled(), title(), QPalette::WindowText);
}
