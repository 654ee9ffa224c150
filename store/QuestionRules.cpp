/*
 * Checks question texts, answers and list descriptions against the list file's rules, and cleans
 * text as it is typed. addTextProblems holds the checks every stored text shares: a Windows-1251
 * form, no control characters, a length limit in bytes. answerProblems, questionProblems,
 * listNameProblems and listCommentProblems add each text's own rules and return RuleProblem values
 * naming the rule, the answer concerned and a Russian message. sameAnswerKey decides when two
 * answers look alike. storableText removes or replaces what cannot be stored and keeps the cursor
 * at the same place in the text.
 */
#include "store/QuestionRules.h"
#include "platform/Cp1251.h"
#include <algorithm>

namespace {

// The only line break a comment may hold: these pairs are removed before the control check, so a
// lone CR or LF in a comment still counts as a control character.
const QString CommentLineBreak = QStringLiteral("\r\n");

QString quoted(const QString &text)
{
    return QStringLiteral("«%1»").arg(text);
}

bool isLineBreak(QChar c)
{
    // Unicode line and paragraph separators count too, so storableText keeps or replaces them like
    // CR and LF.
    return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

bool isControl(QChar c)
{
    return c.category() == QChar::Other_Control;
}

RuleProblem problem(Rule rule, int answer, const QString &message)
{
    RuleProblem problem;
    problem.rule = rule;
    problem.answer = answer;
    problem.message = message;
    return problem;
}

// The problems every stored text may have: characters without a Windows-1251 form,
// control characters, more than maxLength characters. what names the text.
void addTextProblems(RuleProblems &problems, int answer, const QString &what, const QString &text, int maxLength,
                     bool lineBreaksAllowed = false)
{
    if (!hasCp1251Form(text)) {
        // Each offending character is tested and collected on its own, repeats included, so the
        // message shows exactly the characters that fail.
        QString bad;
        for (const QChar c : text)
            if (!hasCp1251Form(QString(c)))
                bad += c;
        problems << problem(Rule::NoCp1251Form, answer,
                            QStringLiteral("%1: символы без кодировки Windows-1251: %2").arg(what, quoted(bad)));
    }
    const QString checked = lineBreaksAllowed ? QString(text).remove(CommentLineBreak) : text;
    if (std::any_of(checked.cbegin(), checked.cend(), isControl))
        problems << problem(Rule::ControlCharacter, answer,
                            QStringLiteral("%1: управляющий символ (например, табуляция)").arg(what));
    // A length in a list file is a length in bytes, one a character.
    const qsizetype length = encodeCp1251(text).size();
    if (length > maxLength)
        problems << problem(Rule::TooLong, answer,
                            QStringLiteral("%1 длиннее %2 символов (%3)").arg(what).arg(maxLength).arg(length));
}

} // namespace

RuleProblems answerProblems(const QString &answer, int index)
{
    RuleProblems problems;
    if (answer.isEmpty())
        problems << problem(Rule::Empty, index, QStringLiteral("пустой ответ"));
    if (answer.contains(AnswerSeparator))
        problems << problem(Rule::SeparatorInAnswer, index, QStringLiteral("символ «|» в ответе"));
    addTextProblems(problems, index, QStringLiteral("ответ"), answer, MaxAnswerLength);
    return problems;
}

RuleProblems questionProblems(const QString &text, const QStringList &answers)
{
    RuleProblems problems;
    if (text.isEmpty())
        problems << problem(Rule::Empty, NoAnswerIndex, QStringLiteral("пустой текст вопроса"));
    addTextProblems(problems, NoAnswerIndex, QStringLiteral("текст вопроса"), text, MaxQuestionTextLength);

    // answers[0] is the correct answer; the clamp makes an empty list count 0 wrong answers, not
    // -1.
    const qsizetype wrongAnswers = std::max<qsizetype>(answers.size() - 1, 0);
    if (wrongAnswers < MinWrongAnswers)
        problems << problem(Rule::NoWrongAnswer, NoAnswerIndex, QStringLiteral("нет неправильного ответа"));
    // Each answer past 1 + MaxWrongAnswers gets its own problem, indexed by its place.
    for (qsizetype i = 1 + MaxWrongAnswers; i < answers.size(); ++i)
        problems << problem(Rule::TooManyWrongAnswers, int(i),
                            QStringLiteral("больше %1 неправильных ответов").arg(MaxWrongAnswers));

    // An empty list reports the missing correct answer at index 0 as an empty answer.
    if (answers.isEmpty())
        problems << answerProblems(QString(), 0); // the correct answer is missing
    for (qsizetype i = 0; i < answers.size(); ++i) {
        problems << answerProblems(answers[i], int(i));
        const auto earlier = answers.cbegin();
        // Only earlier answers are searched, so the first of equal answers is never flagged and
        // sameAs names the first earlier equal one.
        const auto same = std::find(earlier, earlier + i, answers[i]);
        if (same != earlier + i) {
            RuleProblem duplicate = problem(Rule::DuplicateAnswer, int(i),
                                             QStringLiteral("ответ %1 уже есть").arg(quoted(answers[i])));
            duplicate.sameAs = int(same - earlier);
            problems << duplicate;
            // An exact duplicate is not also reported as a look-alike.
            continue;
        }
        // Answers with nothing to read are told of as empty or as holding control characters.
        const QString key = sameAnswerKey(answers[i]);
        if (key.isEmpty())
            continue;
        const auto alike = std::find_if(earlier, earlier + i, [&key](const QString &a) { return sameAnswerKey(a) == key; });
        if (alike != earlier + i) {
            RuleProblem lookAlike = problem(Rule::LookAlikeAnswer, int(i), lookAlikeAnswerMessage(answers[i], *alike));
            lookAlike.sameAs = int(alike - earlier);
            problems << lookAlike;
        }
    }
    return problems;
}

QString sameAnswerKey(const QString &answer)
{
    // simplified drops the spaces at both ends and makes each run of spaces inside one space; case
    // folding ignores case, so "Yes  no " and "yes no" share a key.
    return answer.simplified().toCaseFolded();
}

QString lookAlikeAnswerMessage(const QString &answer, const QString &earlier, const QString &where)
{
    return QStringLiteral("ответ %1 совпадает с %2%3: большие и маленькие буквы не различаются, "
                          "пробелы по краям не в счёт, несколько пробелов подряд — как один")
        .arg(quoted(answer), quoted(earlier), where);
}

RuleProblems listNameProblems(const QString &name)
{
    RuleProblems problems;
    if (name.isEmpty())
        problems << problem(Rule::Empty, NoAnswerIndex, QStringLiteral("у списка нет названия"));
    addTextProblems(problems, NoAnswerIndex, QStringLiteral("название"), name, MaxListNameLength);
    return problems;
}

RuleProblems listCommentProblems(const QString &comment)
{
    RuleProblems problems;
    addTextProblems(problems, NoAnswerIndex, QStringLiteral("комментарий"), comment, MaxListCommentLength,
                    true /*line breaks allowed*/);
    return problems;
}

bool breaks(const RuleProblems &problems, Rule rule)
{
    return std::any_of(problems.cbegin(), problems.cend(), [rule](const RuleProblem &p) { return p.rule == rule; });
}

StorableText storableText(const QString &text, int cursor, LineBreaks lineBreaks, const QString &extraForbidden)
{
    const QString replaced = replaceCp1251LookAlikes(text); // one for one: the cursor stays valid
    StorableText result;
    result.text.reserve(replaced.size());
    result.cursor = -1;
    for (qsizetype i = 0; i < replaced.size(); ++i) {
        // The cursor's place in the result is the result's length when the input reaches the
        // cursor; a negative cursor gives 0, one past the end gives the end.
        if (i >= cursor && result.cursor < 0)
            result.cursor = int(result.text.size());
        const QChar c = replaced[i];
        if (isLineBreak(c) && lineBreaks == LineBreaks::Keep) {
            result.text += c;
        } else if (isLineBreak(c) || isControl(c)) {
            // A CRLF pair becomes one space, not two.
            if (c == u'\r' && i + 1 < replaced.size() && replaced[i + 1] == u'\n')
                ++i;
            result.text += u' ';
        } else if (extraForbidden.contains(c) || !hasCp1251Form(QString(c))) {
            // A surrogate pair stands for one character outside Windows-1251: both halves go.
            result.removed = true;
        } else {
            result.text += c;
        }
    }
    // Reached when the cursor lies at or past the end of the input.
    if (result.cursor < 0)
        result.cursor = int(result.text.size());
    return result;
}
