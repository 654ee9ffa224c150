#include "ui/MessageBoxes.h"
#include "platform/Messages.h"
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace {

// The widest box QMessageBox makes on the screen of box (its own rule): wider
// content would be squeezed and cut.
int widestBox(const QMessageBox &box)
{
    const int screenWidth = box.screen()->availableGeometry().width();
    return screenWidth <= 1024 ? screenWidth : std::min(screenWidth - 480, 1000);
}

// QMessageBox wraps a text wider than half the screen (at most 500 px) at that
// width, which leaves the last words of a given line alone on the next. Sizing the
// label to the widest given line keeps each line whole, as far as the screen allows.
void keepLinesWhole(QMessageBox &box)
{
    auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    if (!label || !box.layout())
        return;
    box.ensurePolished();
    const QFontMetricsF metrics(label->font());
    qreal widest = 0;
    for (const QString &line : box.text().split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    label->setMinimumWidth(int(std::ceil(widest)));
    const int excess = box.layout()->totalMinimumSize().width() - widestBox(box);
    if (excess > 0)
        label->setMinimumWidth(std::max(0, label->minimumWidth() - excess));
}

bool warningBox(const QString &text, MsgButtons buttons)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Предупреждение"), text,
                    QMessageBox::NoButton, QApplication::activeWindow());
    if (buttons == MsgButtons::Ok) {
        box.setDefaultButton(box.addButton(QStringLiteral("ОК"), QMessageBox::AcceptRole));
        keepLinesWhole(box);
        box.exec();
        return true;
    }
    QPushButton *yes = box.addButton(QStringLiteral("&Да"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("&Нет"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    keepLinesWhole(box);
    box.exec();
    return box.clickedButton() == yes;
}

MsgChoice choiceBox(const QString &text)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Предупреждение"), text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    QPushButton *yes = box.addButton(QStringLiteral("&Да"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("&Нет"), QMessageBox::NoRole);
    QPushButton *cancel = box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(cancel);
    keepLinesWhole(box);
    box.exec();
    if (box.clickedButton() == yes)
        return MsgChoice::Yes;
    return box.clickedButton() == no ? MsgChoice::No : MsgChoice::Cancel;
}

void noticeBox(const QString &text)
{
    // The exclamation icon of the platform's plain message box.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Внимание"), text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setDefaultButton(box.addButton(QStringLiteral("ОК"), QMessageBox::AcceptRole)); // Cyrillic, as the warnings' button
    keepLinesWhole(box);
    box.exec();
}

} // namespace

void useMessageBoxes()
{
    setWarningHandler(warningBox);
    setNoticeHandler(noticeBox);
    setChoiceHandler(choiceBox);
}
