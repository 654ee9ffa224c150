#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// The two kinds of message of both programs, each behind one replaceable
// handler: the programs show them in boxes (ui/MessageBoxes), the tools print
// them, tests record them. Without a handler a message goes to standard error
// and a question is answered "no".

enum class MsgButtons { Ok, YesNo };

// A warning, or a question with "&Да"/"&Нет"; gives true for "ОК" and "&Да",
// false for "&Нет".
bool showWarning(const QString &text, MsgButtons buttons = MsgButtons::Ok);

// A notice.
void showNotice(const QString &text);

// A question with "&Да", "&Нет" and "Отмена"; in a box, Esc and the close box
// answer "Отмена".
enum class MsgChoice { Yes, No, Cancel };
MsgChoice askYesNoCancel(const QString &text);

using WarningHandler = std::function<bool(const QString &text, MsgButtons buttons)>;
using NoticeHandler = std::function<void(const QString &text)>;
using ChoiceHandler = std::function<MsgChoice(const QString &text)>;

// Replace the handlers; each gives back the handler it replaced. An empty handler
// sends the messages to standard error.
WarningHandler setWarningHandler(WarningHandler handler);
NoticeHandler setNoticeHandler(NoticeHandler handler);
ChoiceHandler setChoiceHandler(ChoiceHandler handler);

// Prints messages to standard error instead of showing boxes (for the command-line
// tools); questions are answered "no".
void useConsoleMessages();

// Records every message while it lives, answering yes/no questions from answers
// (default "yes" when the queue is empty) and yes/no/cancel questions from choices
// (default "no", which leaves things as they were). For tests.
class MessageRecorder
{
public:
    struct Message
    {
        enum Kind { Warning, Question, Notice } kind;
        QString text;
    };

    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder &) = delete;
    MessageRecorder &operator=(const MessageRecorder &) = delete;

    QList<Message> messages;
    QList<bool> answers;
    QList<MsgChoice> choices;

    QStringList texts() const;
    void clear() { messages.clear(); }

private:
    WarningHandler m_oldWarning;
    NoticeHandler m_oldNotice;
    ChoiceHandler m_oldChoice;
};
