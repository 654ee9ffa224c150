#pragma once
#include "store/Question.h"
#include <QList>
#include <QString>

// What a question and a list description may hold, wherever they are written: in
// the editor's dialogs or in a list source of vqetool build. A list file may hold
// more (its readers take what any editor wrote); these rules decide what is written.

inline constexpr int MaxQuestionTextLength = 400;
inline constexpr int MaxAnswerLength = 130;
inline constexpr int MinWrongAnswers = 1;
inline constexpr int MaxWrongAnswers = 4;
inline constexpr int MaxListNameLength = 50;
inline constexpr int MaxListCommentLength = 250;

// Separates the answers in a list file, so no answer holds it; a question text may.
inline constexpr QChar AnswerSeparator = u'|';

enum class Rule
{
    Empty,               // a text that must hold something is empty
    TooLong,             // more characters than its limit
    NoCp1251Form,        // characters that a list file cannot store
    ControlCharacter,    // a tab or the like; only the comment holds line breaks (CR LF)
    SeparatorInAnswer,   // "|" in an answer
    NoWrongAnswer,       // fewer than MinWrongAnswers wrong answers
    TooManyWrongAnswers, // one problem for each wrong answer past MaxWrongAnswers
    DuplicateAnswer,     // one problem for each answer equal to an earlier one
    LookAlikeAnswer,     // one problem for each answer that reads as an earlier one (sameAnswerKey)
};

// The answer of a problem about the question text or the number of answers.
inline constexpr int NoAnswerIndex = -1;

struct RuleProblem
{
    Rule rule = Rule::Empty;
    int answer = NoAnswerIndex; // the answer it is about, 0 being the correct one
    int sameAs = NoAnswerIndex; // DuplicateAnswer, LookAlikeAnswer: the earliest answer it repeats
    QString message;            // Russian, e.g. "ответ «12» уже есть"
};

using RuleProblems = QList<RuleProblem>;

// Every problem of a question (answers[0] the correct answer): the text's first,
// then the number of wrong answers, then each answer's in order. An answer equal
// to an earlier one is a DuplicateAnswer; one that differs from an earlier one only
// in letter case or in spaces (sameAnswerKey) is a LookAlikeAnswer, since a pupil
// would see two cards reading the same (answers of spaces alone are left to the
// other rules).
RuleProblems questionProblems(const QString &text, const QStringList &answers);
// What two answers that read the same share: the text without the spaces at its
// ends, each run of spaces inside as one, letter case folded.
QString sameAnswerKey(const QString &answer);
// "ответ «кошка» совпадает с «Кошка»" + where (e.g. " в строке 3") + the rule of the comparison.
QString lookAlikeAnswerMessage(const QString &answer, const QString &earlier, const QString &where = QString());
// Every problem of one answer's own text (index 0 the correct answer).
RuleProblems answerProblems(const QString &answer, int index);
// Every problem of a list's name and of its comment (which may be empty and holds CR LF line breaks).
RuleProblems listNameProblems(const QString &name);
RuleProblems listCommentProblems(const QString &comment);

bool breaks(const RuleProblems &problems, Rule rule);

// ---------------------------------------------------------------------------
// Text as it is typed

enum class LineBreaks
{
    Keep,     // a multi-line field
    ToSpaces, // a one-line field, which would keep pasted line breaks invisibly
};

// A typed text brought to what a list file stores, with the cursor that followed it.
struct StorableText
{
    QString text;
    int cursor = 0;
    bool removed = false; // some character had no stand-in and was removed
};

// Look-alikes become their Windows-1251 stand-ins ("−" a "-", "×" a "·"); each
// control character becomes a space (with ToSpaces each line break too, CR LF
// counting as one; with Keep line breaks stay); then what has no Windows-1251
// form, or is in extraForbidden, is removed.
StorableText storableText(const QString &text, int cursor, LineBreaks lineBreaks,
                           const QString &extraForbidden = QString());
