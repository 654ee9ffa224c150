/*
 * Scales a strip of controls laid out at fixed pixels. capture records the strip's size and, for
 * each direct child, its geometry, font and, for a button with an icon, that icon and its size.
 * apply then rebuilds every child's rectangle, font and icon from this record rather than from the
 * widgets' current state, so scaling twice never compounds rounding. apply does nothing before
 * capture, or when asked for the scale it already shows.
 */
#include "pupil/ScaledStrip.h"
#include <QAbstractButton>
#include <QPixmap>
#include <QWidget>
#include <QtMath>

namespace {

// Worked example at scale 1.5: a control from x 10 to 14 gets left 15 and right qRound(22.5) - 1 =
// 22, and a neighbour starting at x 15 gets left 23, so no gap or overlap opens between them.
QRect scaledRect(const QRect &r, qreal scale)
{
    // Edges rounded, not sizes, so that controls side by side stay side by side.
    const int left = qRound(r.left() * scale);
    const int top = qRound(r.top() * scale);
    return QRect(QPoint(left, top), QPoint(qRound((r.right() + 1) * scale) - 1, qRound((r.bottom() + 1) * scale) - 1));
}

// A pixel-sized font stays in pixels, never below 1 (13 px at 1.25 gives 16). A point-sized font
// scales fractionally.
QFont scaledFont(const QFont &font, qreal scale)
{
    QFont scaled = font;
    if (font.pixelSize() > 0)
        scaled.setPixelSize(qMax(1, qRound(font.pixelSize() * scale)));
    else
        scaled.setPointSizeF(font.pointSizeF() * scale);
    return scaled;
}

QIcon scaledIcon(const QIcon &icon, const QSize &from, const QSize &to, const QWidget *widget)
{
    const qreal ratio = widget->devicePixelRatioF();
    // The pixmap is made at the target size times the device pixel ratio and then marked with that
    // ratio. An icon shown at 32 on a ratio-2 screen becomes 64×64 device pixels, drawn at 32
    // logical pixels.
    QPixmap pixmap = icon.pixmap(from).scaled(to * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    pixmap.setDevicePixelRatio(ratio);
    return QIcon(pixmap);
}

} // namespace

// Calling this again replaces the whole record. Only direct children are recorded, so widgets
// nested deeper are not rescaled themselves.
void ScaledStrip::capture(QWidget *strip)
{
    m_strip = strip;
    m_size = strip->size();
    m_controls.clear();
    for (QWidget *child : strip->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const auto *button = qobject_cast<QAbstractButton *>(child);
        // A child that is not a button, or a button without an icon, gets an invalid QSize; apply
        // uses this to leave its icon untouched.
        const QSize icon = button && !button->icon().isNull() ? button->iconSize() : QSize();
        m_controls.push_back({child, child->geometry(), child->font(), icon, button ? button->icon() : QIcon()});
    }
}

void ScaledStrip::apply(qreal scale)
{
    if (!m_strip || scale == m_scale)
        return;
    m_scale = scale;
    // The strip's own size goes through scaledRect too, from the origin, so its edges round the
    // same way as its controls' edges.
    m_strip->resize(scaledRect(QRect(QPoint(), m_size), scale).size());
    for (const Control &control : m_controls) {
        control.widget->setGeometry(scaledRect(control.geometry, scale));
        // At scale 1 the very font the control was given, so that nothing differs.
        control.widget->setFont(scale == 1.0 ? control.font : scaledFont(control.font, scale));
        if (auto *button = qobject_cast<QAbstractButton *>(control.widget); button && control.iconSize.isValid()) {
            const QSize size = scale == 1.0 ? control.iconSize : (QSizeF(control.iconSize) * scale).toSize();
            button->setIconSize(size);
            // An icon is never drawn larger than its picture: a larger one is made for it.
            button->setIcon(scale <= 1.0 ? control.icon : scaledIcon(control.icon, control.iconSize, size, button));
        }
    }
}
