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
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("О программе"));
    setFont(PixelFont(QStringLiteral("Arial"), FontPixels));
    setFixedSize(ClientWidth, ClientHeight);
    SetBackground(this, Background);

    Image1 = Place(new QLabel(this), "Image1", 16, 24, 80, 80);
    Image1->setPixmap(QPixmap::fromImage(LoadArtwork(QStringLiteral("EditorAbout"))));
    Label1 = PlaceLabel(MakeLabel(QStringLiteral("Редактор вопросов для программы \"Вельмо\"."), this), "Label1",
                        117, 25);
    Label2 = PlaceLabel(MakeLabel(QStringLiteral("Версия: 1.2"), this), "Label2", 230, 52);
    LblMail = MakeLabel(QStringLiteral("E-mail: velmo@lorvat.example"), this);
    CentreUnder(LblMail, Label1, "LblMail", MailTop);
    LblSite = MakeLabel(QStringLiteral("http://www.lorvat.example"), this);
    CentreUnder(LblSite, Label1, "LblSite", SiteTop);
}

void EditorAboutDialog::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        accept();
    else
        QDialog::keyPressEvent(event);
}
