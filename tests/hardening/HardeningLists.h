#pragma once
// Lists large enough that saving them takes several writes of the safe-replace
// seam, shared by the tests and by the child process they kill mid-save.
#include "platform/SafeFile.h"
#include "store/ListStore.h"
#include <QDir>
#include <QFile>
#include <QImage>

namespace hardening {

// The large list of the interrupted saves: 500 pictured questions, a file of
// about 2 MB, written in some 30 chunks.
inline constexpr int LargeListQuestions = 500;
inline const QSize LargeListPicture(40, 30);

// A small picture that differs from question to question and between generations.
inline QImage numberedPicture(int n, int generation, QSize size)
{
    QImage picture(size, QImage::Format_RGB888);
    picture.fill(QColor::fromHsv((n * 37 + generation * 101) % 360, 200, 220));
    for (int x = 0; x < size.width(); ++x)
        picture.setPixelColor(x, n % size.height(), Qt::black);
    return picture;
}

// Fills list with count questions, each with its own picture; the generation
// changes texts and pictures, so two generations give two different files.
inline void fillList(QList<Question> &list, int count, int generation, QSize pictureSize)
{
    list.clear();
    for (int n = 0; n < count; ++n) {
        Question &q = list.emplace_back();
        q.text = QStringLiteral("Вопрос %1, выпуск %2").arg(n + 1).arg(generation);
        q.answers = {QString::number(n), QString::number(n + generation), QStringLiteral("нет")};
        q.defPicture = false;
        q.picture = numberedPicture(n, generation, pictureSize);
    }
}

inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The texts of the questions of the list file at path, in order.
inline QStringList textsInFile(const QString &path)
{
    QList<Question> questions;
    loadQuestionsFrom(path, questions);
    QStringList texts;
    for (const Question &q : std::as_const(questions))
        texts << q.text;
    return texts;
}

// The entries of a folder, names only, sorted; temporary files of a save show here.
inline QStringList folderEntries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Makes the chosen step of the Nth replacement from now fail: write k (1, 2, ...),
// or the flush or the rename. Replacements before the Nth go through.
struct FaultPlan
{
    enum Step { Write, Flush, Rename } step = Write;
    int writeNumber = 1;
    int replacement = 1;
};

inline int &replacementsSeen()
{
    static int seen = 0;
    return seen;
}

inline FaultPlan &armedPlan()
{
    static FaultPlan plan;
    return plan;
}

inline void applyPlanTo(int replacement)
{
    const FaultPlan &plan = armedPlan();
    SafeWriteFaults &faults = safeWriteFaults();
    const bool hit = replacement == plan.replacement;
    faults.failWrite = hit && plan.step == FaultPlan::Write ? plan.writeNumber : 0;
    faults.failFlush = hit && plan.step == FaultPlan::Flush;
    faults.failRename = hit && plan.step == FaultPlan::Rename;
}

// Arms the plan. A replacement is seen at its first write; the first one is armed
// at once, so a replacement without any write (an empty file) can fail too.
inline void armFault(const FaultPlan &plan)
{
    armedPlan() = plan;
    replacementsSeen() = 0;
    applyPlanTo(1);
    safeWriteFaults().beforeWrite = [](int writeNumber) {
        if (writeNumber == 1)
            applyPlanTo(++replacementsSeen());
    };
}

inline void disarmFaults()
{
    safeWriteFaults() = SafeWriteFaults();
}

} // namespace hardening
