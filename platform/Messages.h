#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// The two kinds of message box of both programs, each behind one replaceable
// function so that tests record the texts instead of showing boxes.
//
//   warning box: caption "Предупреждение", warning icon, "ОК" or "&Да"/"&Нет"
//   notice box:  caption "Внимание", exclamation icon, "OK"

enum class TMsgButtons { Ok, YesNo };

// Shows the warning box; gives true for "ОК" and "&Да", false for "&Нет".
bool ShowWarning(const QString &text, TMsgButtons buttons = TMsgButtons::Ok);

// Shows the notice box.
void ShowNotice(const QString &text);

using TWarningHandler = std::function<bool(const QString &text, TMsgButtons buttons)>;
using TNoticeHandler = std::function<void(const QString &text)>;

// Replace the boxes; each gives back the handler it replaced. An empty handler
// restores the boxes.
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
