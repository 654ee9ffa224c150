/*
 * Routes warnings, notices and yes/no/cancel questions through three replaceable handlers kept in
 * function-local statics. Each show or ask function calls its handler when one is set, and
 * otherwise prints to standard error and gives a fixed answer. The setters swap in a new handler
 * and return the old one. MessageRecorder installs recording handlers when it is built and puts
 * the previous ones back when it is destroyed, so nested recorders must be destroyed in the
 * reverse order of their creation.
 */
#include "platform/Messages.h"
#include <cstdio>

namespace {

WarningHandler &warningHandler()
{
    static WarningHandler handler;
    return handler;
}

NoticeHandler &noticeHandler()
{
    static NoticeHandler handler;
    return handler;
}

ChoiceHandler &choiceHandler()
{
    static ChoiceHandler handler;
    return handler;
}

void printToConsole(const QString &text)
{
    // The copy is needed because text is const; Windows line ends become single newlines.
    std::fprintf(stderr, "%s\n", qPrintable(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))));
}

} // namespace

bool showWarning(const QString &text, MsgButtons buttons)
{
    if (warningHandler())
        return warningHandler()(text, buttons);
    printToConsole(text);
    // With no handler, a plain warning counts as acknowledged (true), while a yes/no question is
    // answered no (false).
    return buttons == MsgButtons::Ok;
}

void showNotice(const QString &text)
{
    if (noticeHandler())
        noticeHandler()(text);
    else
        printToConsole(text);
}

MsgChoice askYesNoCancel(const QString &text)
{
    if (choiceHandler())
        return choiceHandler()(text);
    printToConsole(text);
    return MsgChoice::No;
}

ChoiceHandler setChoiceHandler(ChoiceHandler handler)
{
    return std::exchange(choiceHandler(), std::move(handler));
}

WarningHandler setWarningHandler(WarningHandler handler)
{
    return std::exchange(warningHandler(), std::move(handler));
}

NoticeHandler setNoticeHandler(NoticeHandler handler)
{
    return std::exchange(noticeHandler(), std::move(handler));
}

void useConsoleMessages()
{
    setWarningHandler([](const QString &text, MsgButtons) {
        printToConsole(text);
        // This gives false even for an Ok warning, unlike the default with no handler.
        return false;
    });
    setNoticeHandler([](const QString &text) { printToConsole(text); });
    setChoiceHandler([](const QString &text) {
        printToConsole(text);
        return MsgChoice::No;
    });
}

MessageRecorder::MessageRecorder()
{
    // An Ok warning answers true without using answers; a question takes the first queued answer,
    // so answers {false} gives false, then true.
    m_oldWarning = setWarningHandler([this](const QString &text, MsgButtons buttons) {
        if (buttons == MsgButtons::Ok) {
            messages.append({Message::Warning, text});
            return true;
        }
        messages.append({Message::Question, text});
        return answers.isEmpty() ? true : answers.takeFirst();
    });
    m_oldNotice = setNoticeHandler([this](const QString &text) { messages.append({Message::Notice, text}); });
    m_oldChoice = setChoiceHandler([this](const QString &text) {
        messages.append({Message::Question, text});
        return choices.isEmpty() ? MsgChoice::No : choices.takeFirst();
    });
}

MessageRecorder::~MessageRecorder()
{
    setWarningHandler(std::move(m_oldWarning));
    setNoticeHandler(std::move(m_oldNotice));
    setChoiceHandler(std::move(m_oldChoice));
}

QStringList MessageRecorder::texts() const
{
    QStringList texts;
    for (const Message &m : messages)
        texts.append(m.text);
    return texts;
}
