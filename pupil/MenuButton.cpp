#include "pupil/MenuButton.h"
#include <QEvent>
#include <QPainter>

MenuButton::MenuButton(QWidget *parent) : QToolButton(parent)
{
    setAutoRaise(true); // flat
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus); // reached by Tab, never by a click
}

namespace {
const QColor StrongDisabledCaption(80, 80, 80);
const QColor FocusFrameColor(0, 0, 0);
constexpr int FocusFrameWidth = 2;
} // namespace

void MenuButton::setCaptionColor(const QColor &color, const QColor &strong)
{
    m_caption = color;
    m_strongCaption = strong.isValid() ? strong : color;
    applyColors();
}

void MenuButton::setHighContrast(bool on)
{
    if (on == m_highContrast)
        return; // the default look keeps the palette it was given
    m_highContrast = on;
    applyColors();
    update();
}

void MenuButton::applyColors()
{
    QPalette palette = this->palette();
    // Without high contrast the disabled group is the style's, which greys the caption.
    if (m_highContrast && !m_disabledCaption.isValid())
        m_disabledCaption = palette.color(QPalette::Disabled, QPalette::ButtonText);
    if (m_disabledCaption.isValid())
        palette.setColor(QPalette::Disabled, QPalette::ButtonText, m_highContrast ? StrongDisabledCaption : m_disabledCaption);
    if (m_caption.isValid()) {
        const QColor caption = m_highContrast ? m_strongCaption : m_caption;
        palette.setColor(QPalette::Active, QPalette::ButtonText, caption);
        palette.setColor(QPalette::Inactive, QPalette::ButtonText, caption);
    }
    setPalette(palette);
}

void MenuButton::paintEvent(QPaintEvent *event)
{
    QToolButton::paintEvent(event);
    if (!m_highContrast || !hasFocus())
        return;
    QPainter painter(this);
    painter.setPen(QPen(FocusFrameColor, FocusFrameWidth));
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

bool MenuButton::event(QEvent *event)
{
    // Qt shows hints of disabled widgets too; a disabled Windows control shows none.
    if (event->type() == QEvent::ToolTip && !isEnabled()) {
        event->ignore();
        return true;
    }
    return QToolButton::event(event);
}
