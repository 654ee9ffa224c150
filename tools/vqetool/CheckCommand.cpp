// vqetool check FILE...: the problems of each file, one line each, at most
// MaxProblemsShown of them, then one line with how many more there are (a zeroed
// index alone has one problem per entry). A file the programs read whole is then
// held against the question rules: what the editor would refuse to save is a
// problem too.
#include "Commands.h"
#include "platform/VelmoError.h"
#include "store/ListFileReader.h"
#include "store/QuestionRules.h"
#include "store/VEdUtils.h"

namespace {

constexpr int MaxProblemsShown = 20;

// "ошибка", "ошибки" or "ошибок", as the Russian plural goes with n.
QString ErrorsWord(qsizetype n)
{
    const qsizetype lastTwo = n % 100;
    const qsizetype last = n % 10;
    if (last == 1 && lastTwo != 11)
        return QStringLiteral("ошибка");
    if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14))
        return QStringLiteral("ошибки");
    return QStringLiteral("ошибок");
}

// The rules a list of a sound file breaks: its name, its comment and each question,
// one line a problem. Image is the whole file, already read and checked.
QStringList RuleProblems(const QString &path, const QByteArray &image)
{
    QStringList lines;
    const auto add = [&](const QString &where, const TRuleProblems &problems) {
        for (const TRuleProblem &p : problems)
            lines << QStringLiteral("Файл %1, %2: %3.").arg(path, where, p.Message);
    };
    try {
        const TListInfo info = ListInfoFromBytes(QByteArrayView(image).sliced(ListInfoOffset, ListInfoSize));
        add(QStringLiteral("название списка"), ListNameProblems(info.Name));
        add(QStringLiteral("комментарий"), ListCommentProblems(info.Comment));
        const QList<TListQuestion> questions = ReadListQuestions(path, image);
        for (qsizetype n = 0; n < questions.size(); ++n)
            add(QStringLiteral("вопрос %1").arg(n + 1), QuestionProblems(questions[n].Query.Text, questions[n].Query.Answers));
    } catch (const EVelmoError &error) {
        lines << error.Message();
    }
    return lines;
}

} // namespace

int RunCheck(const QCommandLineParser &line)
{
    // main() refuses a call without files before it comes here.
    bool sound = true;
    for (const QString &path : line.positionalArguments()) {
        QByteArray image;
        const TListFileCheck check = CheckListFile(path, MaxProblemsShown, &image);
        QStringList shown = messagesOf(check.Problems);
        qsizetype count = check.ProblemCount;
        if (check.Sound()) {
            const QStringList broken = RuleProblems(path, image);
            count = broken.size();
            shown = broken.mid(0, MaxProblemsShown);
        }
        for (const QString &p : std::as_const(shown))
            WriteLine(p);
        const qsizetype more = count - shown.size();
        if (more > 0)
            WriteLine(QStringLiteral("И ещё %1 %2 в файле %3.").arg(more).arg(ErrorsWord(more), path));
        sound = sound && count == 0;
    }
    return sound ? 0 : FailureExitStatus;
}
