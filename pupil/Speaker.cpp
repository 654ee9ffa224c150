#include "pupil/Speaker.h"
#include "pupil/SpokenText.h"
#include <array>

QString AnswerOrdinalWord(int Number)
{
    static const std::array<QString, 5> Words{QStringLiteral("первый"), QStringLiteral("второй"),
                                             QStringLiteral("третий"), QStringLiteral("четвёртый"),
                                             QStringLiteral("пятый")};
    if (Number >= 1 && Number <= int(Words.size()))
        return Words[Number - 1];
    return QString::number(Number);
}

QStringList AnswersReading(const TStrLst &Answers)
{
    QStringList phrases;
    for (int i = 0; i < Answers.size(); ++i)
        phrases.append(QStringLiteral("Ответ ") + AnswerOrdinalWord(i + 1) + QStringLiteral(": ")
                       + SpokenText(Answers[i]));
    return phrases;
}

QStringList QuestionReading(const QString &Question, const TStrLst &Answers)
{
    return QStringList{SpokenText(Question)} + AnswersReading(Answers);
}
