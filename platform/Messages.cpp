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
#include <cstdio>

namespace {

TWarningHandler &WarningHandler()
{
    static TWarningHandler handler;
    return handler;
}

TNoticeHandler &NoticeHandler()
{
    static TNoticeHandler handler;
    return handler;
}

TChoiceHandler &ChoiceHandler()
{
    static TChoiceHandler handler;
    return handler;
}

bool HaveWidgets()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

void PrintToConsole(const QString &text)
{
    std::fprintf(stderr, "%s\n", qPrintable(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))));
}

// The widest box QMessageBox makes on the screen of box (its own rule): wider
// content would be squeezed and cut.
int WidestBox(const QMessageBox &box)
{
    const int screenWidth = box.screen()->availableGeometry().width();
    return screenWidth <= 1024 ? screenWidth : std::min(screenWidth - 480, 1000);
}

// QMessageBox wraps a text wider than half the screen (at most 500 px) at that
// width, which leaves the last words of a given line alone on the next. Sizing the
// label to the widest given line keeps each line whole, as far as the screen allows.
void KeepLinesWhole(QMessageBox &box)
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
    const int excess = box.layout()->totalMinimumSize().width() - WidestBox(box);
    if (excess > 0)
        label->setMinimumWidth(std::max(0, label->minimumWidth() - excess));
}

bool WarningBox(const QString &text, TMsgButtons buttons)
{
    if (!HaveWidgets()) {
        PrintToConsole(text);
        return buttons == TMsgButtons::Ok;
    }
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Предупреждение"), text,
                    QMessageBox::NoButton, QApplication::activeWindow());
    if (buttons == TMsgButtons::Ok) {
        box.setDefaultButton(box.addButton(QStringLiteral("ОК"), QMessageBox::AcceptRole));
        KeepLinesWhole(box);
        box.exec();
        return true;
    }
    QPushButton *yes = box.addButton(QStringLiteral("&Да"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("&Нет"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    KeepLinesWhole(box);
    box.exec();
    return box.clickedButton() == yes;
}

TMsgChoice ChoiceBox(const QString &text)
{
    if (!HaveWidgets()) {
        PrintToConsole(text);
        return TMsgChoice::No;
    }
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Предупреждение"), text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    QPushButton *yes = box.addButton(QStringLiteral("&Да"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("&Нет"), QMessageBox::NoRole);
    QPushButton *cancel = box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(cancel);
    KeepLinesWhole(box);
    box.exec();
    if (box.clickedButton() == yes)
        return TMsgChoice::Yes;
    return box.clickedButton() == no ? TMsgChoice::No : TMsgChoice::Cancel;
}

void NoticeBox(const QString &text)
{
    if (!HaveWidgets()) {
        PrintToConsole(text);
        return;
    }
    // The exclamation icon of the platform's plain message box.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Внимание"), text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setDefaultButton(box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole));
    KeepLinesWhole(box);
    box.exec();
}

} // namespace

bool ShowWarning(const QString &text, TMsgButtons buttons)
{
    if (WarningHandler())
        return WarningHandler()(text, buttons);
    return WarningBox(text, buttons);
}

void ShowNotice(const QString &text)
{
    if (NoticeHandler())
        NoticeHandler()(text);
    else
        NoticeBox(text);
}

TMsgChoice AskYesNoCancel(const QString &text)
{
    if (ChoiceHandler())
        return ChoiceHandler()(text);
    return ChoiceBox(text);
}

TChoiceHandler SetChoiceHandler(TChoiceHandler handler)
{
    return std::exchange(ChoiceHandler(), std::move(handler));
}

TWarningHandler SetWarningHandler(TWarningHandler handler)
{
    return std::exchange(WarningHandler(), std::move(handler));
}

TNoticeHandler SetNoticeHandler(TNoticeHandler handler)
{
    return std::exchange(NoticeHandler(), std::move(handler));
}

void UseConsoleMessages()
{
    SetWarningHandler([](const QString &text, TMsgButtons) {
        PrintToConsole(text);
        return false;
    });
    SetNoticeHandler([](const QString &text) { PrintToConsole(text); });
    SetChoiceHandler([](const QString &text) {
        PrintToConsole(text);
        return TMsgChoice::No;
    });
}

TMessageRecorder::TMessageRecorder()
{
    FOldWarning = SetWarningHandler([this](const QString &text, TMsgButtons buttons) {
        if (buttons == TMsgButtons::Ok) {
            Messages.append({TMessage::Warning, text});
            return true;
        }
        Messages.append({TMessage::Question, text});
        return Answers.isEmpty() ? true : Answers.takeFirst();
    });
    FOldNotice = SetNoticeHandler([this](const QString &text) { Messages.append({TMessage::Notice, text}); });
    FOldChoice = SetChoiceHandler([this](const QString &text) {
        Messages.append({TMessage::Question, text});
        return Choices.isEmpty() ? TMsgChoice::No : Choices.takeFirst();
    });
}

TMessageRecorder::~TMessageRecorder()
{
    SetWarningHandler(std::move(FOldWarning));
    SetNoticeHandler(std::move(FOldNotice));
    SetChoiceHandler(std::move(FOldChoice));
}

QStringList TMessageRecorder::Texts() const
{
    QStringList texts;
    for (const TMessage &m : Messages)
        texts.append(m.Text);
    return texts;
}
