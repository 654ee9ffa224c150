#include "editor/EditorAboutDialog.h"
#include "editor/FormUtils.h"
#include "scene/VlmUtils.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>

namespace {
constexpr int ClientWidth = 450;
constexpr int ClientHeight = 234;
constexpr int FontPixels = 12;
constexpr int LabelFontPixels = 13;
constexpr int MailTop = 112;
constexpr int SiteTop = 134;
const QColor Background(221, 238, 255);

QLabel *MakeLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(PixelFont(QStringLiteral("Verdana"), LabelFontPixels));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    return label;
}

// Puts label centred under the title label.
void CentreUnder(QLabel *label, const QLabel *title, const char *name, int top)
{
    label->setObjectName(QLatin1String(name));
    label->adjustSize();
    const int centre = title->x() + title->width() / 2;
    label->move(centre - label->width() / 2, top);
}

} // namespace

EditorAboutDialog::EditorAboutDialog(QWidget *parent) : QDialog(parent, FixedDialogFlags(false))
{
    setObjectName(QStringLiteral("EditorAboutDialog"));
    setWindowTitle(QStringLiteral("О программе"));
    setFont(PixelFont(QStringLiteral("Arial"), FontPixels));
    setFixedSize(ClientWidth, ClientHeight);
    SetBackground(this, Background);

    pictureLabel = Place(new QLabel(this), "pictureLabel", 16, 24, 80, 80);
    pictureLabel->setPixmap(QPixmap::fromImage(LoadArtwork(QStringLiteral("EditorAbout"))));
    titleLabel = PlaceLabel(MakeLabel(QStringLiteral("Редактор вопросов для программы \"Вельмо\"."), this), "titleLabel",
                        117, 25);
    versionLabel = PlaceLabel(MakeLabel(QStringLiteral("Версия: 1.2"), this), "versionLabel", 230, 52);
    mailLabel = MakeLabel(QStringLiteral("E-mail: velmo@lorvat.example"), this);
    CentreUnder(mailLabel, titleLabel, "mailLabel", MailTop);
    siteLabel = MakeLabel(QStringLiteral("http://www.lorvat.example"), this);
    CentreUnder(siteLabel, titleLabel, "siteLabel", SiteTop);
}

void EditorAboutDialog::handleKey(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        accept();
    else
        QDialog::keyPressEvent(event);
}
