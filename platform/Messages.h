#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// The two kinds of message of both programs, each behind one replaceable
// handler: the programs show them in boxes (ui/MessageBoxes), the tools print
// them, tests record them. Without a handler a message goes to standard error
// and a question is answered "no".

enum class TMsgButtons { Ok, YesNo };

// A warning, or a question with "&Да"/"&Нет"; gives true for "ОК" and "&Да",
// false for "&Нет".
bool ShowWarning(const QString &text, TMsgButtons buttons = TMsgButtons::Ok);

// A notice.
void ShowNotice(const QString &text);

using TWarningHandler = std::function<bool(const QString &text, TMsgButtons buttons)>;
using TNoticeHandler = std::function<void(const QString &text)>;

// Replace the handlers; each gives back the handler it replaced. An empty handler
// sends the messages to standard error.
TWarningHandler SetWarningHandler(TWarningHandler handler);
TNoticeHandler SetNoticeHandler(TNoticeHandler handler);

// Prints messages to standard error instead of showing boxes (for the command-line
// tools); questions are answered "no".
void UseConsoleMessages();

// Records every message while it lives, answering questions from a queue
// (default "yes" when the queue is empty). For tests.
class TMessageRecorder
{
public:
    struct TMessage
    {
        enum TKind { Warning, Question, Notice } Kind;
        QString Text;
    };

    TMessageRecorder();
    ~TMessageRecorder();
    TMessageRecorder(const TMessageRecorder &) = delete;
    TMessageRecorder &operator=(const TMessageRecorder &) = delete;

    QList<TMessage> Messages;
    QList<bool> Answers;

    QStringList Texts() const;
    void Clear() { Messages.clear(); }

private:
    TWarningHandler FOldWarning;
    TNoticeHandler FOldNotice;
};
