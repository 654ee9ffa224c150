#include "platform/Messages.h"
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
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

bool HaveWidgets()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

void PrintToConsole(const QString &text)
{
    std::fprintf(stderr, "%s\n", qPrintable(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))));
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
        box.exec();
        return true;
    }
    QPushButton *yes = box.addButton(QStringLiteral("&Да"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("&Нет"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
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
}

TMessageRecorder::~TMessageRecorder()
{
    SetWarningHandler(std::move(FOldWarning));
    SetNoticeHandler(std::move(FOldNotice));
}

QStringList TMessageRecorder::Texts() const
{
    QStringList texts;
    for (const TMessage &m : Messages)
        texts.append(m.Text);
    return texts;
}
