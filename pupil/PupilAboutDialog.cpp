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
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("О программе"));
    setFixedSize(ClientSize);
    CentreOnOwner(this);
    SetFaceColor(this, FaceColor);
    setFont(PixelFont(QStringLiteral("Arial"), 12));

    Image1 = MakeControl<QLabel>(this, "Image1", QRect(16, 16, 120, 88));
    Image1->setPixmap(QPixmap::fromImage(LoadArtwork(QStringLiteral("VelmoAbout"))));

    Label1 = MakeLabel(this, "Label1", {273, 17}, QStringLiteral("Вельмо"), TitlePixels);
    Label2 = MakeLabel(this, "Label2", {152, 41}, QStringLiteral("Задания для учеников начальных классов"), TitlePixels);
    Label8 = MakeLabel(this, "Label8", {257, 67}, QStringLiteral("Версия: 1.1"), TitlePixels);

    Label3 = MakeLabel(this, "Label3", {16, 129}, QStringLiteral("Программа и редактор вопросов написаны"), TitlePixels);
    Label4 = MakeLabel(this, "Label4", {16, 150}, QStringLiteral("командой проекта \"Вельмо\" для школьных уроков."), TitlePixels);
    Label5 = MakeLabel(this, "Label5", {16, 180}, QStringLiteral("Распространяется свободно."), DetailPixels);
    Label6 = MakeLabel(this, "Label6", {16, 201}, QStringLiteral("Сайт: https://velmo.example.org"), DetailPixels);
    Label7 = MakeLabel(this, "Label7", {16, 222}, QStringLiteral("Эл. почта: velmo@example.org"), DetailPixels);
}

void PupilAboutDialog::FormKeyDown(QKeyEvent *Event)
{
    if (Event->key() == Qt::Key_Escape)
        reject();
}

void PupilAboutDialog::keyPressEvent(QKeyEvent *Event)
{
    if (Event->key() == Qt::Key_Escape)
        FormKeyDown(Event);
    else
        QDialog::keyPressEvent(Event);
}
