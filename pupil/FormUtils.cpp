#include "pupil/FormUtils.h"
#include <QPalette>

namespace {
// Faces of about the same width stand in for the Windows ones where those are missing:
// Liberation Sans for Tahoma, DejaVu Sans (drawn after Verdana's proportions) for Verdana.
void AddSubstitutes()
{
    static const bool added = [] {
        QFont::insertSubstitutions(QStringLiteral("Tahoma"), {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
        QFont::insertSubstitutions(QStringLiteral("Verdana"), {QStringLiteral("DejaVu Sans")});
        QFont::insertSubstitutions(QStringLiteral("Arial"), {QStringLiteral("Liberation Sans")});
        return true;
    }();
    Q_UNUSED(added);
}
} // namespace

QFont PixelFont(const QString &Family, int PixelSize, bool Bold)
{
    AddSubstitutes();
    QFont font(Family);
    font.setPixelSize(PixelSize);
    font.setBold(Bold);
    // Tahoma and Verdana may be missing: fall back to the system's sans-serif face.
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void SetFaceColor(QWidget *Widget, const QColor &Color)
{
    QPalette palette = Widget->palette();
    palette.setColor(QPalette::Window, Color);
    Widget->setPalette(palette);
    Widget->setAutoFillBackground(true);
}

void SetBoxColor(QWidget *Widget, const QColor &Color)
{
    QPalette palette = Widget->palette();
    palette.setColor(QPalette::Base, Color);
    palette.setColor(QPalette::Button, Color); // a drop-down list draws its face in Button
    Widget->setPalette(palette);
}
