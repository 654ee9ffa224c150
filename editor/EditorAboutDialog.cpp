/*
 * Builds a fixed-size About box out of labels placed at fixed pixel positions. The picture, the
 * title and the version line go at set coordinates. The two contact lines are centred on the
 * title's horizontal midpoint, so the title must be placed before them. Escape closes the box by
 * accepting it, and every other key goes to QDialog's usual handling.
 */
#include "editor/EditorAboutDialog.h"
#include "editor/FormUtils.h"
#include "scene/QuestionScene.h"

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

QLabel *makeLabel(const QString &text, QWidget *parent)
{
    // Each caption label gets the label font and black text whatever the dialog's palette is. The
    // palette is copied, changed in one role and set back, so the other roles stay as inherited.
    auto *label = new QLabel(text, parent);
    label->setFont(pixelFont(QStringLiteral("Verdana"), LabelFontPixels));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    return label;
}

// Puts label centred under the title label.
void centreUnder(QLabel *label, const QLabel *title, const char *name, int top)
{
    label->setObjectName(QLatin1String(name));
    // The label must be sized to its text before width() is read, or the centring would use the
    // label's default width.
    label->adjustSize();
    // Example: a title at x=117 that is 300 pixels wide gives centre 267, and a 180-pixel label
    // then moves to x=177, keeping its own top.
    const int centre = title->x() + title->width() / 2;
    label->move(centre - label->width() / 2, top);
}

} // namespace

EditorAboutDialog::EditorAboutDialog(QWidget *parent) : QDialog(parent, fixedDialogFlags(false))
{
    setObjectName(QStringLiteral("EditorAboutDialog"));
    setWindowTitle(QStringLiteral("О программе"));
    setFont(pixelFont(QStringLiteral("Arial"), FontPixels));
    // The dialog is not resizable, so the absolute label positions below stay valid.
    setFixedSize(ClientWidth, ClientHeight);
    setBackground(this, Background);

    pictureLabel = place(new QLabel(this), "pictureLabel", 16, 24, 80, 80);
    pictureLabel->setPixmap(QPixmap::fromImage(loadArtwork(QStringLiteral("EditorAbout"))));
    titleLabel = placeLabel(makeLabel(QStringLiteral("Редактор вопросов для программы \"Вельмо\"."), this), "titleLabel",
                        117, 25);
    versionLabel = placeLabel(makeLabel(QStringLiteral("Версия: 1.2"), this), "versionLabel", 230, 52);
    mailLabel = makeLabel(QStringLiteral("E-mail: velmo@lorvat.example"), this);
    // centreUnder reads titleLabel's position and width, so it only works once placeLabel has put
    // the title in place.
    centreUnder(mailLabel, titleLabel, "mailLabel", MailTop);
    siteLabel = makeLabel(QStringLiteral("http://www.lorvat.example"), this);
    centreUnder(siteLabel, titleLabel, "siteLabel", SiteTop);
}

void EditorAboutDialog::handleKey(QKeyEvent *event)
{
    // Escape counts as accepting the dialog rather than rejecting it.
    if (event->key() == Qt::Key_Escape)
        accept();
    else
        QDialog::keyPressEvent(event);
}
