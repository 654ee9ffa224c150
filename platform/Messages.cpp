#include "platform/Messages.h"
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

void PrintToConsole(const QString &text)
{
    std::fprintf(stderr, "%s\n", qPrintable(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))));
}

} // namespace

bool ShowWarning(const QString &text, TMsgButtons buttons)
{
    if (WarningHandler())
        return WarningHandler()(text, buttons);
    PrintToConsole(text);
    return buttons == TMsgButtons::Ok;
}

void ShowNotice(const QString &text)
{
    if (NoticeHandler())
        NoticeHandler()(text);
    else
        PrintToConsole(text);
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
