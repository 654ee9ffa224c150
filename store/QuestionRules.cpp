#include "store/QuestionRules.h"
#include "platform/Cp1251.h"
#include <algorithm>

namespace {

const QString CommentLineBreak = QStringLiteral("\r\n");

QString Quoted(const QString &text)
{
    return QStringLiteral("«%1»").arg(text);
}

bool IsLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

bool IsControl(QChar c)
{
    return c.category() == QChar::Other_Control;
}

TRuleProblem Problem(TRule rule, int answer, const QString &message)
{
    TRuleProblem problem;
    problem.Rule = rule;
    problem.Answer = answer;
    problem.Message = message;
    return problem;
}

// The problems every stored text may have: characters without a Windows-1251 form,
// control characters, more than maxLength characters. what names the text.
void AddTextProblems(TRuleProblems &problems, int answer, const QString &what, const QString &text, int maxLength,
                     bool lineBreaksAllowed = false)
{
    if (!HasCp1251Form(text)) {
        QString bad;
        for (const QChar c : text)
            if (!HasCp1251Form(QString(c)))
                bad += c;
        problems << Problem(TRule::NoCp1251Form, answer,
                            QStringLiteral("%1: символы без кодировки Windows-1251: %2").arg(what, Quoted(bad)));
    }
    const QString checked = lineBreaksAllowed ? QString(text).remove(CommentLineBreak) : text;
    if (std::any_of(checked.cbegin(), checked.cend(), IsControl))
        problems << Problem(TRule::ControlCharacter, answer,
                            QStringLiteral("%1: управляющий символ (например, табуляция)").arg(what));
    // A length in a list file is a length in bytes, one a character.
    const qsizetype length = EncodeCp1251(text).size();
    if (length > maxLength)
        problems << Problem(TRule::TooLong, answer,
                            QStringLiteral("%1 длиннее %2 символов (%3)").arg(what).arg(maxLength).arg(length));
}

} // namespace

TRuleProblems AnswerProblems(const QString &Answer, int Index)
{
    TRuleProblems problems;
    if (Answer.isEmpty())
        problems << Problem(TRule::Empty, Index, QStringLiteral("пустой ответ"));
    if (Answer.contains(AnswerSeparator))
        problems << Problem(TRule::SeparatorInAnswer, Index, QStringLiteral("символ «|» в ответе"));
    AddTextProblems(problems, Index, QStringLiteral("ответ"), Answer, MaxAnswerLength);
    return problems;
}

TRuleProblems QuestionProblems(const QString &Text, const TStrLst &Answers)
{
    TRuleProblems problems;
    if (Text.isEmpty())
        problems << Problem(TRule::Empty, NoAnswerIndex, QStringLiteral("пустой текст вопроса"));
    AddTextProblems(problems, NoAnswerIndex, QStringLiteral("текст вопроса"), Text, MaxQuestionTextLength);

    const qsizetype wrongAnswers = std::max<qsizetype>(Answers.size() - 1, 0);
    if (wrongAnswers < MinWrongAnswers)
        problems << Problem(TRule::NoWrongAnswer, NoAnswerIndex, QStringLiteral("нет неправильного ответа"));
    for (qsizetype i = 1 + MaxWrongAnswers; i < Answers.size(); ++i)
        problems << Problem(TRule::TooManyWrongAnswers, int(i),
                            QStringLiteral("больше %1 неправильных ответов").arg(MaxWrongAnswers));

    if (Answers.isEmpty())
        problems << AnswerProblems(QString(), 0); // the correct answer is missing
    for (qsizetype i = 0; i < Answers.size(); ++i) {
        problems << AnswerProblems(Answers[i], int(i));
        const auto earlier = Answers.cbegin();
        const auto same = std::find(earlier, earlier + i, Answers[i]);
        if (same != earlier + i) {
            TRuleProblem duplicate = Problem(TRule::DuplicateAnswer, int(i),
                                             QStringLiteral("ответ %1 уже есть").arg(Quoted(Answers[i])));
            duplicate.SameAs = int(same - earlier);
            problems << duplicate;
            continue;
        }
        // Answers with nothing to read are told of as empty or as holding control characters.
        const QString key = SameAnswerKey(Answers[i]);
        if (key.isEmpty())
            continue;
        const auto alike = std::find_if(earlier, earlier + i, [&key](const QString &a) { return SameAnswerKey(a) == key; });
        if (alike != earlier + i) {
            TRuleProblem lookAlike = Problem(TRule::LookAlikeAnswer, int(i), LookAlikeAnswerMessage(Answers[i], *alike));
            lookAlike.SameAs = int(alike - earlier);
            problems << lookAlike;
        }
    }
    return problems;
}

QString SameAnswerKey(const QString &Answer)
{
    return Answer.simplified().toCaseFolded();
}

QString LookAlikeAnswerMessage(const QString &Answer, const QString &Earlier, const QString &Where)
{
    return QStringLiteral("ответ %1 совпадает с %2%3: большие и маленькие буквы не различаются, "
                          "пробелы по краям не в счёт, несколько пробелов подряд — как один")
        .arg(Quoted(Answer), Quoted(Earlier), Where);
}

TRuleProblems ListNameProblems(const QString &Name)
{
    TRuleProblems problems;
    if (Name.isEmpty())
        problems << Problem(TRule::Empty, NoAnswerIndex, QStringLiteral("у списка нет названия"));
    AddTextProblems(problems, NoAnswerIndex, QStringLiteral("название"), Name, MaxListNameLength);
    return problems;
}

TRuleProblems ListCommentProblems(const QString &Comment)
{
    TRuleProblems problems;
    AddTextProblems(problems, NoAnswerIndex, QStringLiteral("комментарий"), Comment, MaxListCommentLength,
                    true /*line breaks allowed*/);
    return problems;
}

bool Breaks(const TRuleProblems &Problems, TRule Rule)
{
    return std::any_of(Problems.cbegin(), Problems.cend(), [Rule](const TRuleProblem &p) { return p.Rule == Rule; });
}

TStorableText StorableText(const QString &Text, int Cursor, TLineBreaks LineBreaks, const QString &ExtraForbidden)
{
    const QString replaced = ReplaceCp1251LookAlikes(Text); // one for one: the cursor stays valid
    TStorableText result;
    result.Text.reserve(replaced.size());
    result.Cursor = -1;
    for (qsizetype i = 0; i < replaced.size(); ++i) {
        if (i >= Cursor && result.Cursor < 0)
            result.Cursor = int(result.Text.size());
        const QChar c = replaced[i];
        if (IsLineBreak(c) && LineBreaks == TLineBreaks::Keep) {
            result.Text += c;
        } else if (IsLineBreak(c) || IsControl(c)) {
            if (c == u'\r' && i + 1 < replaced.size() && replaced[i + 1] == u'\n')
                ++i;
            result.Text += u' ';
        } else if (ExtraForbidden.contains(c) || !HasCp1251Form(QString(c))) {
            // A surrogate pair stands for one character outside Windows-1251: both halves go.
            result.Removed = true;
        } else {
            result.Text += c;
        }
    }
    if (result.Cursor < 0)
        result.Cursor = int(result.Text.size());
    return result;
}
