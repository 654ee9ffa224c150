/*
 * Builds phrase lists like those in Speaker.cpp, but each answer is led by a cardinal word («один:
 * 15»). The text here is only whitespace-simplified, with no signs put into words.
 */
#include "pupil/Speech.h"
#include <array>

QString AnswerNumberWord(int Number)
{
    static const std::array<QString, 5> Words{QStringLiteral("один"), QStringLiteral("два"), QStringLiteral("три"),
                                             QStringLiteral("четыре"), QStringLiteral("пять")};
    // Zero, negative numbers and anything above five are read as digits.
    if (Number >= 1 && Number <= int(Words.size()))
        return Words[Number - 1];
    return QString::number(Number);
}

QStringList AnswersReading(const TStrLst &Answers)
{
    QStringList phrases;
    for (int i = 0; i < Answers.size(); ++i)
        phrases.append(AnswerNumberWord(i + 1) + QStringLiteral(": ") + Answers[i].simplified());
    return phrases;
}

QStringList QuestionReading(const QString &Question, const TStrLst &Answers)
{
    return QStringList{Question.simplified()} + AnswersReading(Answers);
}
