// vqetool check FILE...: the problems of each file, one line each, at most
// MaxProblemsShown of them, then one line with how many more there are (a zeroed
// index alone has one problem per entry). A file the programs read whole is then
// held against the question rules: what the editor would refuse to save is a
// problem too.
#include "Commands.h"
#include "platform/VelmoError.h"
#include "store/ListFileReader.h"
#include "store/QuestionRules.h"
#include "store/ListStore.h"

namespace {

constexpr int MaxProblemsShown = 20;

// "ошибка", "ошибки" or "ошибок", as the Russian plural goes with n.
QString errorsWord(qsizetype n)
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
QStringList ruleProblems(const QString &path, const QByteArray &image)
{
    QStringList lines;
    const auto add = [&](const QString &where, const RuleProblems &problems) {
        for (const RuleProblem &p : problems)
            lines << QStringLiteral("Файл %1, %2: %3.").arg(path, where, p.message);
    };
    try {
        const ListInfo info = listInfoFromBytes(QByteArrayView(image).sliced(ListInfoOffset, ListInfoSize));
        add(QStringLiteral("название списка"), listNameProblems(info.name));
        add(QStringLiteral("комментарий"), listCommentProblems(info.comment));
        const QList<ListQuestion> questions = readListQuestions(path, image);
        for (qsizetype n = 0; n < questions.size(); ++n)
            add(QStringLiteral("вопрос %1").arg(n + 1), questionProblems(questions[n].question.text, questions[n].question.answers));
    } catch (const VelmoError &error) {
        lines << error.message();
    }
    return lines;
}

} // namespace

int runCheck(const QCommandLineParser &line)
{
    // main() refuses a call without files before it comes here.
    bool sound = true;
    for (const QString &path : line.positionalArguments()) {
        QByteArray image;
        const ListFileCheck check = checkListFile(path, MaxProblemsShown, &image);
        QStringList shown = messagesOf(check.problems);
        qsizetype count = check.problemCount;
        if (check.sound()) {
            const QStringList broken = ruleProblems(path, image);
            count = broken.size();
            shown = broken.mid(0, MaxProblemsShown);
        }
        for (const QString &p : std::as_const(shown))
            writeLine(p);
        const qsizetype more = count - shown.size();
        if (more > 0)
            writeLine(QStringLiteral("И ещё %1 %2 в файле %3.").arg(more).arg(errorsWord(more), path));
        sound = sound && count == 0;
    }
    return sound ? 0 : FailureExitStatus;
}
