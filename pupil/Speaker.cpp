/*
 * Builds the phrases read aloud for a question: its text through spokenText, then one phrase per
 * answer, «Ответ» plus the answer's ordinal word plus the answer's spoken text. Answer places past
 * five fall back to digits.
 */
#include "pupil/Speaker.h"
#include "pupil/SpokenText.h"
#include <array>

QString answerOrdinalWord(int number)
{
    static const std::array<QString, 5> Words{QStringLiteral("первый"), QStringLiteral("второй"),
                                             QStringLiteral("третий"), QStringLiteral("четвёртый"),
                                             QStringLiteral("пятый")};
    if (number >= 1 && number <= int(Words.size()))
        return Words[number - 1];
    return QString::number(number);
}

QStringList answersReading(const QStringList &answers)
{
    QStringList phrases;
    // The list index starts at 0, so the phrase is numbered i + 1: the first answer reads «Ответ
    // первый».
    for (int i = 0; i < answers.size(); ++i)
        phrases.append(QStringLiteral("Ответ ") + answerOrdinalWord(i + 1) + QStringLiteral(": ")
                       + spokenText(answers[i]));
    return phrases;
}

QStringList questionReading(const QString &question, const QStringList &answers)
{
    return QStringList{spokenText(question)} + answersReading(answers);
}
