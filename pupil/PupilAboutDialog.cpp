#include "pupil/PupilAboutDialog.h"
#include "pupil/WindowUtils.h"
#include "scene/VlmUtils.h"
#include <QKeyEvent>
#include <QLabel>

namespace {
constexpr QSize ClientSize(490, 260);
const QColor FaceColor(206, 231, 255);
const QString LabelFamily = QStringLiteral("Verdana");
constexpr int TitlePixels = 13;
constexpr int DetailPixels = 12;

QLabel *MakeLabel(QWidget *Parent, const char *Name, QPoint Pos, const QString &Text, int PixelSize)
{
    QLabel *label = MakeControl<QLabel>(Parent, Name, QRect(Pos, QSize()));
    label->setFont(PixelFont(LabelFamily, PixelSize));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    label->setText(Text);
    label->adjustSize(); // labels size themselves to their text
    return label;
}
} // namespace

PupilAboutDialog::PupilAboutDialog(QWidget *AOwner)
    : QDialog(AOwner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("PupilAboutDialog"));
    setWindowTitle(QStringLiteral("О программе"));
    setFixedSize(ClientSize);
    CentreOnOwner(this);
    SetFaceColor(this, FaceColor);
    setFont(PixelFont(QStringLiteral("Arial"), 12));

    pictureLabel = MakeControl<QLabel>(this, "pictureLabel", QRect(16, 16, 120, 88));
    pictureLabel->setPixmap(QPixmap::fromImage(LoadArtwork(QStringLiteral("VelmoAbout"))));

    nameLabel = MakeLabel(this, "nameLabel", {273, 17}, QStringLiteral("Вельмо"), TitlePixels);
    purposeLabel = MakeLabel(this, "purposeLabel", {152, 41}, QStringLiteral("Задания для учеников начальных классов"), TitlePixels);
    versionLabel = MakeLabel(this, "versionLabel", {257, 67}, QStringLiteral("Версия: 1.1"), TitlePixels);

    authorsLabel = MakeLabel(this, "authorsLabel", {16, 129}, QStringLiteral("Программа и редактор вопросов написаны"), TitlePixels);
    teamLabel = MakeLabel(this, "teamLabel", {16, 150}, QStringLiteral("командой проекта \"Вельмо\" для школьных уроков."), TitlePixels);
    licenceLabel = MakeLabel(this, "licenceLabel", {16, 180}, QStringLiteral("Распространяется свободно."), DetailPixels);
    siteLabel = MakeLabel(this, "siteLabel", {16, 201}, QStringLiteral("Сайт: https://velmo.example.org"), DetailPixels);
    mailLabel = MakeLabel(this, "mailLabel", {16, 222}, QStringLiteral("Эл. почта: velmo@example.org"), DetailPixels);
}

void PupilAboutDialog::keyPressed(QKeyEvent *Event)
{
    if (Event->key() == Qt::Key_Escape)
        reject();
}

void PupilAboutDialog::keyPressEvent(QKeyEvent *Event)
{
    if (Event->key() == Qt::Key_Escape)
        keyPressed(Event);
    else
        QDialog::keyPressEvent(Event);
}
