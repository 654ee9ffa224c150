// Failed writes: every save of the store and of the settings is failed at each
// of its steps in turn (every write, the flush, the rename) through the
// safe-replace seam. After each failure the old file is byte-identical, the
// failure is reported as the caller expects (VelmoError naming the file, the
// store's error for its registry, or the warning box of the settings), and no
// temporary file is left.
#include "HardeningLists.h"
#include "store/ListFileStream.h"
#include "platform/Messages.h"
#include "platform/VelmoError.h"
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include "pupil/ClassroomSettings.h"
#include "pupil/PupilSettings.h"

using namespace hardening;

namespace {

const QString RegistryWarning = QStringLiteral("Невозможно сохранить список файлов редактора.");
const QString SettingsWarning = QStringLiteral("Невозможно перезаписать файл настроек.");
const QString ClassroomWarning = QStringLiteral("Невозможно сохранить настройки класса.");

// Enough pictured questions that a list takes several 64 KiB writes.
constexpr int ListQuestions = 24;
const QSize PictureSize(64, 48);

// How the failure of one file of a save shows.
struct Outcome
{
    QString thrownFor;             // the list file named by the VelmoError thrown; empty: none
    bool registryNotSaved = false; // the registry's warning: the change stands in memory only
    QString warning;               // the warning shown; empty: none
    QStringList newFiles;          // files the save may leave behind despite the failure

    QString thrown() const
    {
        return registryNotSaved ? RegistryWarning : thrownFor.isEmpty() ? QString() : errorMessage(ErrorKind::CannotWrite, thrownFor);
    }
};

// The store of the folder under test.
std::optional<ListStore> TheStore;

ListStore &store()
{
    return *TheStore;
}

// One save under test: how to make its old state, how to run it, which file must
// keep its old bytes, and how a failure of each file it replaces shows.
struct Save
{
    std::function<void()> prepare;
    std::function<void()> run;
    std::function<QString()> guarded;
    std::function<QList<Outcome>()> outcomes; // one per replaced file, in order
};

QString listFile()
{
    return store().listEntry(0).fileName;
}

QString registryFile()
{
    return store().dataFolder() + QLatin1String(FileListName);
}

void makeList()
{
    store().createList({QStringLiteral("Старый список"), QStringLiteral("комментарий")});
    QList<Question> list;
    fillList(list, ListQuestions, 1, PictureSize);
    store().saveQuestions(0, list);
}

Save saveOf(const QString &name)
{
    const auto listFails = [] { return QList<Outcome>{{listFile(), false, {}, {}}}; };
    const auto registryUnsaved = [] { return QList<Outcome>{{{}, true, {}, {}}}; };
    if (name == QLatin1String("SaveQuestions"))
        return {makeList,
                [] {
                    QList<Question> list;
                    fillList(list, ListQuestions + 1, 2, PictureSize);
                    store().saveQuestions(0, list);
                },
                listFile, listFails};
    if (name == QLatin1String("AddQuestion"))
        return {makeList,
                [] {
                    Question question;
                    question.text = QStringLiteral("Новый вопрос");
                    question.answers = {QStringLiteral("да"), QStringLiteral("нет")};
                    question.defPicture = false;
                    question.picture = numberedPicture(7, 3, QSize(300, 200));
                    store().addQuestion(0, question);
                },
                listFile, listFails};
    // The editor's streaming saves: a question changed, one deleted, one appended,
    // two swapped, one brought back from its record held in memory.
    if (name.startsWith(QLatin1String("StreamSaveQuestions")))
        return {makeList,
                [name] {
                    QList<ListQuestion> questions = readListQuestions(listFile());
                    const int middle = int(questions.size()) / 2;
                    if (name.endsWith(QLatin1String("delete"))) {
                        questions.removeAt(middle);
                    } else if (name.endsWith(QLatin1String("move"))) {
                        questions.swapItemsAt(0, questions.size() - 1);
                    } else if (name.endsWith(QLatin1String("bring back"))) {
                        // Brought back at another place, so that the file changes.
                        ListQuestion back = questions.takeAt(middle);
                        back.held = readHeldRecord(listFile(), back, middle);
                        back.place.reset();
                        questions.prepend(back);
                    } else {
                        ListQuestion &changed = questions.first();
                        changed.question.text = QStringLiteral("Изменённый вопрос");
                        changed.question.picture = numberedPicture(3, 5, QSize(300, 200));
                        changed.place.reset();
                    }
                    streamSaveQuestions(listFile(), store().listEntry(0).info, questions);
                },
                listFile, listFails};
    if (name == QLatin1String("StreamAddQuestion"))
        return {makeList,
                [] {
                    ListQuestion question;
                    question.question.text = QStringLiteral("Новый вопрос");
                    question.question.answers = {QStringLiteral("да"), QStringLiteral("нет")};
                    question.question.defPicture = false;
                    question.question.picture = numberedPicture(7, 3, QSize(300, 200));
                    streamAddQuestion(listFile(), question);
                },
                listFile, listFails};
    // The new list file is written first, then the registry that names it; the
    // new list stays when only the registry fails, and the next refresh finds it.
    if (name == QLatin1String("CreateList"))
        return {makeList,
                [] {
                    // The warning it returns is checked as the failures thrown are.
                    if (const std::optional<VelmoError> warning = store().createList({QStringLiteral("Новый"), QString()}))
                        throw *warning;
                },
                registryFile, [] {
                    const QString created = store().dataFolder() + QStringLiteral("1.vqe");
                    return QList<Outcome>{{created, false, {}, {}}, {{}, true, {}, {QStringLiteral("1.vqe")}}};
                }};
    if (name == QLatin1String("SaveFileList"))
        return {[] {
                    makeList();
                    store().createList({QStringLiteral("Второй"), QString()});
                },
                [] {
                    store().deleteFileInfo(0);
                    store().saveFileList();
                },
                registryFile, registryUnsaved};
    if (name == QLatin1String("CreateFileList"))
        return {makeList, [] { store().createFileList(); }, registryFile, registryUnsaved};
    if (name == QLatin1String("saveSettings"))
        return {[] {
                    PupilSettings old;
                    old.questionCount = 5;
                    addAsked(1, 2, old.asked);
                    saveSettings(SettingsFolder{store().dataFolder()}, old);
                },
                [] {
                    PupilSettings changed;
                    changed.questionCount = 8;
                    changed.hideAnswers = 0;
                    saveSettings(SettingsFolder{store().dataFolder()}, changed);
                },
                [] { return settingsFilePath(SettingsFolder{store().dataFolder()}); },
                [] { return QList<Outcome>{{{}, false, SettingsWarning, {}}}; }};
    if (name == QLatin1String("saveClassroom"))
        return {[] {
                    ClassroomSettings old;
                    old.pupilName = QStringLiteral("Оля");
                    saveClassroom(SettingsFolder{store().dataFolder()}, old);
                },
                [] {
                    ClassroomSettings changed;
                    changed.continueAfterWrong = true;
                    changed.pupilName = QStringLiteral("Коля");
                    saveClassroom(SettingsFolder{store().dataFolder()}, changed);
                },
                [] { return classroomFilePath(SettingsFolder{store().dataFolder()}); },
                [] { return QList<Outcome>{{{}, false, ClassroomWarning, {}}}; }};
    return {};
}

QString stepName(const FaultPlan &plan)
{
    const QString step = plan.step == FaultPlan::Write ? QStringLiteral("write %1").arg(plan.writeNumber)
        : plan.step == FaultPlan::Flush               ? QStringLiteral("flush")
                                                       : QStringLiteral("rename");
    return QStringLiteral("%1 of file %2").arg(step).arg(plan.replacement);
}

} // namespace

class TestFailedWrites : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void everyStepFails_data();
    void everyStepFails();
    void fullFolder_data();
    void fullFolder();

private:
    void freshFolder();
    QList<int> writesPerReplacement(const Save &save);
    void failAt(const Save &save, const FaultPlan &plan);

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestFailedWrites::cleanup()
{
    disarmFaults();
    TheStore.reset();
    m_dir.reset();
}

void TestFailedWrites::freshFolder()
{
    disarmFaults();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    TheStore.emplace(m_dir->path());
}

// Runs the save once without faults, counting the writes of each file it replaces.
QList<int> TestFailedWrites::writesPerReplacement(const Save &save)
{
    static QList<int> counts;
    counts.clear();
    freshFolder();
    save.prepare();
    const QStringList before = folderEntries(store().dataFolder());
    const QByteArray oldBytes = readAll(save.guarded());
    safeWriteFaults().beforeWrite = [](int writeNumber) {
        if (writeNumber == 1)
            counts.append(0);
        ++counts.last();
    };
    MessageRecorder messages;
    save.run();
    disarmFaults();
    if (!messages.messages.isEmpty())
        qWarning() << "unexpected messages:" << messages.texts();
    // Without a fault the save goes through: the guarded file has the new content.
    if (readAll(save.guarded()) == oldBytes)
        qWarning() << "the save did not change" << save.guarded();
    return counts;
}

void TestFailedWrites::failAt(const Save &save, const FaultPlan &plan)
{
    freshFolder();
    save.prepare();
    const QString guarded = save.guarded();
    const QByteArray oldBytes = readAll(guarded);
    const qsizetype oldListCount = store().fileList().size();
    QStringList expectedEntries = folderEntries(store().dataFolder());
    const Outcome outcome = save.outcomes().at(plan.replacement - 1);
    expectedEntries += outcome.newFiles;
    expectedEntries.sort();

    MessageRecorder messages;
    QString thrown;
    armFault(plan);
    try {
        save.run();
    } catch (const VelmoError &e) {
        thrown = e.message();
    }
    disarmFaults();

    const QByteArray where = stepName(plan).toUtf8();
    QVERIFY2(!oldBytes.isEmpty() && readAll(guarded) == oldBytes, where);
    QCOMPARE(thrown, outcome.thrown());
    QCOMPARE(messages.texts(), outcome.warning.isEmpty() ? QStringList() : QStringList{outcome.warning});
    // A list that could not be written is not registered.
    if (!outcome.thrownFor.isEmpty())
        QCOMPARE(store().fileList().size(), oldListCount);
    QCOMPARE(folderEntries(store().dataFolder()), expectedEntries);
}

void TestFailedWrites::everyStepFails_data()
{
    QTest::addColumn<QString>("save");
    for (const char *name : {"SaveQuestions", "AddQuestion", "StreamSaveQuestions, change", "StreamSaveQuestions, delete",
                             "StreamSaveQuestions, move", "StreamSaveQuestions, bring back", "StreamAddQuestion",
                             "CreateList", "SaveFileList", "CreateFileList"})
        QTest::newRow(name) << QString::fromLatin1(name);
    QTest::newRow("saveSettings") << QStringLiteral("saveSettings");
    QTest::newRow("saveClassroom") << QStringLiteral("saveClassroom");
}

void TestFailedWrites::everyStepFails()
{
    QFETCH(QString, save);
    const Save s = saveOf(save);
    const QList<int> writes = writesPerReplacement(s);
    QCOMPARE(writes.size() + (save == QLatin1String("CreateFileList") ? 1 : 0), s.outcomes().size());
    // The lists are big enough for several writes each.
    if (save.contains(QLatin1String("Question")))
        QVERIFY2(writes.first() >= 3, qPrintable(QString::number(writes.first())));

    int injected = 0;
    for (int r = 1; r <= s.outcomes().size(); ++r) {
        const int writeCount = r <= writes.size() ? writes.at(r - 1) : 0;
        for (int k = 1; k <= writeCount; ++k) {
            failAt(s, {FaultPlan::Write, k, r});
            ++injected;
            if (QTest::currentTestFailed())
                return;
        }
        for (FaultPlan::Step step : {FaultPlan::Flush, FaultPlan::Rename}) {
            failAt(s, {step, 0, r});
            ++injected;
            if (QTest::currentTestFailed())
                return;
        }
    }
    qInfo("%s: %d fault points injected", qPrintable(save), injected);
}

// The folder is full: the same saves on a small tmpfs whose last free byte is
// taken by a filler file. createFileList is left out: an empty file needs no space.
void TestFailedWrites::fullFolder_data()
{
    everyStepFails_data();
}

void TestFailedWrites::fullFolder()
{
    QFETCH(QString, save);
    if (save == QLatin1String("CreateFileList"))
        QSKIP("an empty registry file takes no space, so a full folder does not stop it");
    const Save s = saveOf(save);
    freshFolder();
    const QString mountPoint = store().dataFolder() + QStringLiteral("full");
    QVERIFY(QDir().mkpath(mountPoint));
    constexpr char options[] = "size=1m,mode=0700";
    if (::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, options) != 0)
        QSKIP(qPrintable(QStringLiteral("cannot mount a small tmpfs here to fill it (%1); run as root on a "
                                        "machine that allows mounting to test a full folder")
                             .arg(QString::fromLocal8Bit(std::strerror(errno)))));
    const auto unmount = qScopeGuard([&] { ::umount2(QFile::encodeName(mountPoint).constData(), MNT_DETACH); });
    TheStore.emplace(mountPoint);
    s.prepare();
    const QString guarded = s.guarded();
    const QByteArray oldBytes = readAll(guarded);
    QStringList expectedEntries = folderEntries(store().dataFolder());

    // Take every free byte.
    const QString fillerName = QStringLiteral("filler");
    QFile filler(store().dataFolder() + fillerName);
    QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size()) {
    }
    while (filler.write("f", 1) == 1) {
    }
    filler.close();
    struct statvfs fs {};
    QVERIFY(::statvfs(QFile::encodeName(mountPoint).constData(), &fs) == 0 && fs.f_bavail == 0);
    expectedEntries.append(fillerName);
    expectedEntries.sort();

    MessageRecorder messages;
    QString thrown;
    try {
        s.run();
    } catch (const VelmoError &e) {
        thrown = e.message();
    }
    const Outcome outcome = s.outcomes().first();
    QVERIFY(!oldBytes.isEmpty() && readAll(guarded) == oldBytes);
    QCOMPARE(thrown, outcome.thrown());
    QCOMPARE(messages.texts(), outcome.warning.isEmpty() ? QStringList() : QStringList{outcome.warning});
    QCOMPARE(folderEntries(store().dataFolder()), expectedEntries);
}

QTEST_MAIN(TestFailedWrites)
#include "tst_failedwrites.moc"
