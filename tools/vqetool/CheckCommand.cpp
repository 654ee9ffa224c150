// vqetool check FILE...: the problems of each file, one line each, at most
// MaxProblemsShown of them, then one line with how many more there are (a zeroed
// index alone has one problem per entry).
#include "Commands.h"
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

} // namespace

int RunCheck(const QStringList &args)
{
    // main() refuses a call without files before it comes here.
    bool sound = true;
    for (const QString &path : args) {
        const TListFileCheck check = CheckListFile(path, MaxProblemsShown);
        for (const QString &p : check.Problems)
            WriteLine(p);
        const qsizetype more = check.ProblemCount - check.Problems.size();
        if (more > 0)
            WriteLine(QStringLiteral("И ещё %1 %2 в файле %3.").arg(more).arg(ErrorsWord(more), path));
        sound = sound && check.Sound();
    }
    return sound ? 0 : FailureExitStatus;
}
