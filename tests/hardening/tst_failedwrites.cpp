// Failed writes: every save of the store and of the settings is failed at each
// of its steps in turn (every write, the flush, the rename) through the
// safe-replace seam. After each failure the old file is byte-identical, the
// failure is reported as the caller expects (EVelmoError naming the file, the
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
struct TOutcome
{
    QString ThrownFor;             // the list file named by the EVelmoError thrown; empty: none
    bool RegistryNotSaved = false; // the registry's warning: the change stands in memory only
    QString Warning;               // the warning shown; empty: none
    QStringList NewFiles;          // files the save may leave behind despite the failure

    QString Thrown() const
    {
        return RegistryNotSaved ? RegistryWarning : ThrownFor.isEmpty() ? QString() : errorMessage(ErrorKind::CannotWrite, ThrownFor);
    }
};

// The store of the folder under test.
std::optional<TListStore> TheStore;

TListStore &Store()
{
    return *TheStore;
}

// One save under test: how to make its old state, how to run it, which file must
// keep its old bytes, and how a failure of each file it replaces shows.
struct TSave
{
    std::function<void()> Prepare;
    std::function<void()> Run;
    std::function<QString()> Guarded;
    std::function<QList<TOutcome>()> Outcomes; // one per replaced file, in order
};

QString ListFile()
{
    return Store().ListEntry(0).FileName;
}

QString RegistryFile()
{
    return Store().DataFolder() + QLatin1String(FileListName);
}

void MakeList()
{
    Store().CreateList({QStringLiteral("Старый список"), QStringLiteral("комментарий")});
    QList<TVQuery> list;
    FillList(list, ListQuestions, 1, PictureSize);
    Store().SaveQuestions(0, list);
}

TSave SaveOf(const QString &name)
{
    const auto listFails = [] { return QList<TOutcome>{{ListFile(), false, {}, {}}}; };
    const auto registryUnsaved = [] { return QList<TOutcome>{{{}, true, {}, {}}}; };
    if (name == QLatin1String("SaveQuestions"))
        return {MakeList,
                [] {
                    QList<TVQuery> list;
                    FillList(list, ListQuestions + 1, 2, PictureSize);
                    Store().SaveQuestions(0, list);
                },
                ListFile, listFails};
    if (name == QLatin1String("AddQuestion"))
        return {MakeList,
                [] {
                    TVQuery query;
                    query.Text = QStringLiteral("Новый вопрос");
                    query.Answers = {QStringLiteral("да"), QStringLiteral("нет")};
                    query.DefPicture = false;
                    query.Picture = NumberedPicture(7, 3, QSize(300, 200));
                    Store().AddQuestion(0, query);
                },
                ListFile, listFails};
    // The editor's streaming saves: a question changed, one deleted, one appended,
    // two swapped, one brought back from its record held in memory.
    if (name.startsWith(QLatin1String("StreamSaveQuestions")))
        return {MakeList,
                [name] {
                    QList<TListQuestion> questions = ReadListQuestions(ListFile());
                    const int middle = int(questions.size()) / 2;
                    if (name.endsWith(QLatin1String("delete"))) {
                        questions.removeAt(middle);
                    } else if (name.endsWith(QLatin1String("move"))) {
                        questions.swapItemsAt(0, questions.size() - 1);
                    } else if (name.endsWith(QLatin1String("bring back"))) {
                        // Brought back at another place, so that the file changes.
                        TListQuestion back = questions.takeAt(middle);
                        back.Held = ReadHeldRecord(ListFile(), back, middle);
                        back.Place.reset();
                        questions.prepend(back);
                    } else {
                        TListQuestion &changed = questions.first();
                        changed.Query.Text = QStringLiteral("Изменённый вопрос");
                        changed.Query.Picture = NumberedPicture(3, 5, QSize(300, 200));
                        changed.Place.reset();
                    }
                    StreamSaveQuestions(ListFile(), Store().ListEntry(0).Info, questions);
                },
                ListFile, listFails};
    if (name == QLatin1String("StreamAddQuestion"))
        return {MakeList,
                [] {
                    TListQuestion query;
                    query.Query.Text = QStringLiteral("Новый вопрос");
                    query.Query.Answers = {QStringLiteral("да"), QStringLiteral("нет")};
                    query.Query.DefPicture = false;
                    query.Query.Picture = NumberedPicture(7, 3, QSize(300, 200));
                    StreamAddQuestion(ListFile(), query);
                },
                ListFile, listFails};
    // The new list file is written first, then the registry that names it; the
    // new list stays when only the registry fails, and the next refresh finds it.
    if (name == QLatin1String("CreateList"))
        return {MakeList,
                [] {
                    // The warning it returns is checked as the failures thrown are.
                    if (const std::optional<EVelmoError> warning = Store().CreateList({QStringLiteral("Новый"), QString()}))
                        throw *warning;
                },
                RegistryFile, [] {
                    const QString created = Store().DataFolder() + QStringLiteral("1.vqe");
                    return QList<TOutcome>{{created, false, {}, {}}, {{}, true, {}, {QStringLiteral("1.vqe")}}};
                }};
    if (name == QLatin1String("SaveFileList"))
        return {[] {
                    MakeList();
                    Store().CreateList({QStringLiteral("Второй"), QString()});
                },
                [] {
                    Store().DeleteFileInfo(0);
                    Store().SaveFileList();
                },
                RegistryFile, registryUnsaved};
    if (name == QLatin1String("CreateFileList"))
        return {MakeList, [] { Store().CreateFileList(); }, RegistryFile, registryUnsaved};
    if (name == QLatin1String("saveSettings"))
        return {[] {
                    PupilSettings old;
                    old.questionCount = 5;
                    addAsked(1, 2, old.asked);
                    saveSettings(SettingsFolder{Store().DataFolder()}, old);
                },
                [] {
                    PupilSettings changed;
                    changed.questionCount = 8;
                    changed.hideAnswers = 0;
                    saveSettings(SettingsFolder{Store().DataFolder()}, changed);
                },
                [] { return settingsFilePath(SettingsFolder{Store().DataFolder()}); },
                [] { return QList<TOutcome>{{{}, false, SettingsWarning, {}}}; }};
    if (name == QLatin1String("saveClassroom"))
        return {[] {
                    ClassroomSettings old;
                    old.pupilName = QStringLiteral("Оля");
                    saveClassroom(SettingsFolder{Store().DataFolder()}, old);
                },
                [] {
                    ClassroomSettings changed;
                    changed.continueAfterWrong = true;
                    changed.pupilName = QStringLiteral("Коля");
                    saveClassroom(SettingsFolder{Store().DataFolder()}, changed);
                },
                [] { return classroomFilePath(SettingsFolder{Store().DataFolder()}); },
                [] { return QList<TOutcome>{{{}, false, ClassroomWarning, {}}}; }};
    return {};
}

QString StepName(const TFaultPlan &plan)
{
    const QString step = plan.Step == TFaultPlan::Write ? QStringLiteral("write %1").arg(plan.WriteNumber)
        : plan.Step == TFaultPlan::Flush               ? QStringLiteral("flush")
                                                       : QStringLiteral("rename");
    return QStringLiteral("%1 of file %2").arg(step).arg(plan.Replacement);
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
    void FreshFolder();
    QList<int> WritesPerReplacement(const TSave &save);
    void FailAt(const TSave &save, const TFaultPlan &plan);

    std::unique_ptr<QTemporaryDir> FDir;
};

void TestFailedWrites::cleanup()
{
    DisarmFaults();
    TheStore.reset();
    FDir.reset();
}

void TestFailedWrites::FreshFolder()
{
    DisarmFaults();
    FDir = std::make_unique<QTemporaryDir>();
    QVERIFY(FDir->isValid());
    TheStore.emplace(FDir->path());
}

// Runs the save once without faults, counting the writes of each file it replaces.
QList<int> TestFailedWrites::WritesPerReplacement(const TSave &save)
{
    static QList<int> counts;
    counts.clear();
    FreshFolder();
    save.Prepare();
    const QStringList before = FolderEntries(Store().DataFolder());
    const QByteArray oldBytes = ReadAll(save.Guarded());
    SafeWriteFaults().BeforeWrite = [](int writeNumber) {
        if (writeNumber == 1)
            counts.append(0);
        ++counts.last();
    };
    TMessageRecorder messages;
    save.Run();
    DisarmFaults();
    if (!messages.Messages.isEmpty())
        qWarning() << "unexpected messages:" << messages.Texts();
    // Without a fault the save goes through: the guarded file has the new content.
    if (ReadAll(save.Guarded()) == oldBytes)
        qWarning() << "the save did not change" << save.Guarded();
    return counts;
}

void TestFailedWrites::FailAt(const TSave &save, const TFaultPlan &plan)
{
    FreshFolder();
    save.Prepare();
    const QString guarded = save.Guarded();
    const QByteArray oldBytes = ReadAll(guarded);
    const qsizetype oldListCount = Store().FileList().size();
    QStringList expectedEntries = FolderEntries(Store().DataFolder());
    const TOutcome outcome = save.Outcomes().at(plan.Replacement - 1);
    expectedEntries += outcome.NewFiles;
    expectedEntries.sort();

    TMessageRecorder messages;
    QString thrown;
    ArmFault(plan);
    try {
        save.Run();
    } catch (const EVelmoError &e) {
        thrown = e.Message();
    }
    DisarmFaults();

    const QByteArray where = StepName(plan).toUtf8();
    QVERIFY2(!oldBytes.isEmpty() && ReadAll(guarded) == oldBytes, where);
    QCOMPARE(thrown, outcome.Thrown());
    QCOMPARE(messages.Texts(), outcome.Warning.isEmpty() ? QStringList() : QStringList{outcome.Warning});
    // A list that could not be written is not registered.
    if (!outcome.ThrownFor.isEmpty())
        QCOMPARE(Store().FileList().size(), oldListCount);
    QCOMPARE(FolderEntries(Store().DataFolder()), expectedEntries);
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
    const TSave s = SaveOf(save);
    const QList<int> writes = WritesPerReplacement(s);
    QCOMPARE(writes.size() + (save == QLatin1String("CreateFileList") ? 1 : 0), s.Outcomes().size());
    // The lists are big enough for several writes each.
    if (save.contains(QLatin1String("Question")))
        QVERIFY2(writes.first() >= 3, qPrintable(QString::number(writes.first())));

    int injected = 0;
    for (int r = 1; r <= s.Outcomes().size(); ++r) {
        const int writeCount = r <= writes.size() ? writes.at(r - 1) : 0;
        for (int k = 1; k <= writeCount; ++k) {
            FailAt(s, {TFaultPlan::Write, k, r});
            ++injected;
            if (QTest::currentTestFailed())
                return;
        }
        for (TFaultPlan::TStep step : {TFaultPlan::Flush, TFaultPlan::Rename}) {
            FailAt(s, {step, 0, r});
            ++injected;
            if (QTest::currentTestFailed())
                return;
        }
    }
    qInfo("%s: %d fault points injected", qPrintable(save), injected);
}

// The folder is full: the same saves on a small tmpfs whose last free byte is
// taken by a filler file. CreateFileList is left out: an empty file needs no space.
void TestFailedWrites::fullFolder_data()
{
    everyStepFails_data();
}

void TestFailedWrites::fullFolder()
{
    QFETCH(QString, save);
    if (save == QLatin1String("CreateFileList"))
        QSKIP("an empty registry file takes no space, so a full folder does not stop it");
    const TSave s = SaveOf(save);
    FreshFolder();
    const QString mountPoint = Store().DataFolder() + QStringLiteral("full");
    QVERIFY(QDir().mkpath(mountPoint));
    constexpr char Options[] = "size=1m,mode=0700";
    if (::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, Options) != 0)
        QSKIP(qPrintable(QStringLiteral("cannot mount a small tmpfs here to fill it (%1); run as root on a "
                                        "machine that allows mounting to test a full folder")
                             .arg(QString::fromLocal8Bit(std::strerror(errno)))));
    const auto unmount = qScopeGuard([&] { ::umount2(QFile::encodeName(mountPoint).constData(), MNT_DETACH); });
    TheStore.emplace(mountPoint);
    s.Prepare();
    const QString guarded = s.Guarded();
    const QByteArray oldBytes = ReadAll(guarded);
    QStringList expectedEntries = FolderEntries(Store().DataFolder());

    // Take every free byte.
    const QString fillerName = QStringLiteral("filler");
    QFile filler(Store().DataFolder() + fillerName);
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

    TMessageRecorder messages;
    QString thrown;
    try {
        s.Run();
    } catch (const EVelmoError &e) {
        thrown = e.Message();
    }
    const TOutcome outcome = s.Outcomes().first();
    QVERIFY(!oldBytes.isEmpty() && ReadAll(guarded) == oldBytes);
    QCOMPARE(thrown, outcome.Thrown());
    QCOMPARE(messages.Texts(), outcome.Warning.isEmpty() ? QStringList() : QStringList{outcome.Warning});
    QCOMPARE(FolderEntries(Store().DataFolder()), expectedEntries);
}

QTEST_MAIN(TestFailedWrites)
#include "tst_failedwrites.moc"
