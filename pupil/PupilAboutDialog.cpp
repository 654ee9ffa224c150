/*
 * Builds a fixed-size window showing a picture and a column of text labels at absolute positions.
 * Each label sizes itself to its text in its own font. Escape closes the dialog by rejecting it.
 */
#include "pupil/PupilAboutDialog.h"
#include "ui/WindowLayout.h"
#include "scene/QuestionScene.h"
#include <QKeyEvent>
#include <QLabel>

namespace {
constexpr QSize ClientSize(490, 260);
const QColor FaceColor(206, 231, 255);
const QString LabelFamily = QStringLiteral("Verdana");
constexpr int TitlePixels = 13;
constexpr int DetailPixels = 12;

// Each label starts with an empty size. The font is set before adjustSize so that the size fits
// the text as it will be drawn. The text is painted black whatever the style's palette says.
QLabel *makeLabel(QWidget *parent, const char *name, QPoint pos, const QString &text, int pixelSize)
{
    QLabel *label = makeControl<QLabel>(parent, name, QRect(pos, QSize()));
    label->setFont(pixelFont(LabelFamily, pixelSize));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    label->setText(text);
    label->adjustSize(); // labels size themselves to their text
    return label;
}
} // namespace

PupilAboutDialog::PupilAboutDialog(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("PupilAboutDialog"));
    setWindowTitle(QStringLiteral("О программе"));
    setFixedSize(ClientSize);
    centreOnOwner(this);
    setBackground(this, FaceColor);
    setFont(pixelFont(QStringLiteral("Arial"), 12));

    // The picture gets a fixed 120 by 88 rectangle, unlike the labels, which size themselves.
    pictureLabel = makeControl<QLabel>(this, "pictureLabel", QRect(16, 16, 120, 88));
    pictureLabel->setPixmap(QPixmap::fromImage(loadArtwork(QStringLiteral("VelmoAbout"))));

    // Positions are absolute and widths follow the text, so a longer text grows to the right from
    // the same left edge.
    nameLabel = makeLabel(this, "nameLabel", {273, 17}, QStringLiteral("Вельмо"), TitlePixels);
    purposeLabel = makeLabel(this, "purposeLabel", {152, 41}, QStringLiteral("Задания для учеников начальных классов"), TitlePixels);
    versionLabel = makeLabel(this, "versionLabel", {257, 67}, QStringLiteral("Версия: 1.1"), TitlePixels);

    authorsLabel = makeLabel(this, "authorsLabel", {16, 129}, QStringLiteral("Программа и редактор вопросов написаны"), TitlePixels);
    teamLabel = makeLabel(this, "teamLabel", {16, 150}, QStringLiteral("командой проекта \"Вельмо\" для школьных уроков."), TitlePixels);
    licenceLabel = makeLabel(this, "licenceLabel", {16, 180}, QStringLiteral("Распространяется свободно."), DetailPixels);
    siteLabel = makeLabel(this, "siteLabel", {16, 201}, QStringLiteral("Сайт: https://velmo.example.org"), DetailPixels);
    mailLabel = makeLabel(this, "mailLabel", {16, 222}, QStringLiteral("Эл. почта: velmo@example.org"), DetailPixels);
}

// Public, so other code can forward a key to the dialog. Only Escape acts, by rejecting.
void PupilAboutDialog::keyPressed(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        reject();
}

// Escape goes through keyPressed. Every other key gets the dialog's default handling.
void PupilAboutDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        keyPressed(event);
    else
        QDialog::keyPressEvent(event);
}
