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

// Asks in the warning box with "&Да", "&Нет" and "Отмена"; Esc and the close box
// answer "Отмена".
enum class TMsgChoice { Yes, No, Cancel };
TMsgChoice AskYesNoCancel(const QString &text);

using TWarningHandler = std::function<bool(const QString &text, TMsgButtons buttons)>;
using TNoticeHandler = std::function<void(const QString &text)>;
using TChoiceHandler = std::function<TMsgChoice(const QString &text)>;

// Replace the boxes; each gives back the handler it replaced. An empty handler
// restores the boxes.
TWarningHandler SetWarningHandler(TWarningHandler handler);
TNoticeHandler SetNoticeHandler(TNoticeHandler handler);
TChoiceHandler SetChoiceHandler(TChoiceHandler handler);

// Prints messages to standard error instead of showing boxes (for the command-line
// tools); questions are answered "no".
void UseConsoleMessages();

// Records every message while it lives, answering yes/no questions from Answers
// (default "yes" when the queue is empty) and yes/no/cancel questions from Choices
// (default "no", which leaves things as they were). For tests.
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
    QList<TMsgChoice> Choices;

    QStringList Texts() const;
    void Clear() { Messages.clear(); }

private:
    TWarningHandler FOldWarning;
    TNoticeHandler FOldNotice;
    TChoiceHandler FOldChoice;
};
