#include "pupil/ScaledStrip.h"
#include <QAbstractButton>
#include <QPixmap>
#include <QWidget>
#include <QtMath>

namespace {

QRect Scaled(const QRect &R, qreal Scale)
{
    // Edges rounded, not sizes, so that controls side by side stay side by side.
    const int left = qRound(R.left() * Scale);
    const int top = qRound(R.top() * Scale);
    return QRect(QPoint(left, top), QPoint(qRound((R.right() + 1) * Scale) - 1, qRound((R.bottom() + 1) * Scale) - 1));
}

QFont ScaledFont(const QFont &Font, qreal Scale)
{
    QFont font = Font;
    if (Font.pixelSize() > 0)
        font.setPixelSize(qMax(1, qRound(Font.pixelSize() * Scale)));
    else
        font.setPointSizeF(Font.pointSizeF() * Scale);
    return font;
}

QIcon ScaledIcon(const QIcon &Icon, const QSize &From, const QSize &To, const QWidget *Widget)
{
    const qreal ratio = Widget->devicePixelRatioF();
    QPixmap pixmap = Icon.pixmap(From).scaled(To * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    pixmap.setDevicePixelRatio(ratio);
    return QIcon(pixmap);
}

} // namespace

void ScaledStrip::Capture(QWidget *Strip)
{
    FStrip = Strip;
    FSize = Strip->size();
    FControls.clear();
    for (QWidget *child : Strip->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const auto *button = qobject_cast<QAbstractButton *>(child);
        const QSize icon = button && !button->icon().isNull() ? button->iconSize() : QSize();
        FControls.push_back({child, child->geometry(), child->font(), icon, button ? button->icon() : QIcon()});
    }
}

void ScaledStrip::Apply(qreal Scale)
{
    if (!FStrip || Scale == FScale)
        return;
    FScale = Scale;
    FStrip->resize(Scaled(QRect(QPoint(), FSize), Scale).size());
    for (const Control &control : FControls) {
        control.Widget->setGeometry(Scaled(control.Geometry, Scale));
        // At scale 1 the very font the control was given, so that nothing differs.
        control.Widget->setFont(Scale == 1.0 ? control.Font : ScaledFont(control.Font, Scale));
        if (auto *button = qobject_cast<QAbstractButton *>(control.Widget); button && control.IconSize.isValid()) {
            const QSize size = Scale == 1.0 ? control.IconSize : (QSizeF(control.IconSize) * Scale).toSize();
            button->setIconSize(size);
            // An icon is never drawn larger than its picture: a larger one is made for it.
            button->setIcon(Scale <= 1.0 ? control.Icon : ScaledIcon(control.Icon, control.IconSize, size, button));
        }
    }
}
