// The pupil program with a class folder in a plain folder: the class's lists after
// the local ones, read from the cache; «Кто играет?» from the roster; every task's
// rows delivered to the pupil's journal there, and kept until the folder is back;
// and a class folder that hangs, which never stops the window.
#include "PupilFixture.h"
#include "classfolder/ClassFolder.h"
#include "classfolder/ClassFolderLink.h"
#include "platform/Messages.h"
#include "platform/SafeFile.h"
#include "pupil/WhoPlaysDialog.h"
#include "store/JournalCsv.h"
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QToolButton>
#include <sys/stat.h>

using namespace fixture;

class TestClassPupil : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ListStore> m_store;
    std::unique_ptr<MessageRecorder> m_messages;

    QString classFolder() const { return m_dir->filePath(QStringLiteral("класс")); }
    QString classPath(const char *name) const { return classFolder() + u'/' + QString::fromUtf8(name); }
    QString resultsOf(const QString &pupil) const
    {
        return classPath(ClassResultsFolder) + u'/' + classResultsFileName(pupil, QSysInfo::machineHostName());
    }
    void setClassFolder(const QString &folder)
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir->filePath(QStringLiteral("config"))));
        setClassFolderSetting(folder);
    }
    std::unique_ptr<PupilWindow> openWindow()
    {
        auto form = std::make_unique<PupilWindow>(*m_store, SettingsFolder::ofProgram());
        [&] { QVERIFY(!form->startRefused()); }();
        form->show();
        return form;
    }
    // Starts a task in the list at index and cancels it: one row, of the question shown.
    static void playCancelled(PupilWindow &form, int index)
    {
        form.listCombo->setCurrentIndex(index);
        form.newTaskButton->click();
        QVERIFY(form.task().playing());
        form.newTaskButton->click();
        QVERIFY(!form.task().playing());
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_messages = std::make_unique<MessageRecorder>();
        m_store = std::make_unique<ListStore>();
        m_store->setSeedFolder(m_dir->filePath(QStringLiteral("no-seed")));
        m_store->startStore();
        seedLists(m_store->dataFolder(), {3});
        QFile::remove(journalFilePath());
        QDir(QFileInfo(journalFilePath()).absolutePath() + QStringLiteral("/ClassLists")).removeRecursively();
        QDir(QFileInfo(journalFilePath()).absolutePath() + QStringLiteral("/ClassHistory")).removeRecursively();
        QFile::remove(QFileInfo(journalFilePath()).absolutePath() + u'/' + QLatin1String(OutboxFileName));
    }

    void cleanup()
    {
        m_messages.reset();
        m_store.reset();
        m_dir.reset();
        qunsetenv("XDG_CONFIG_HOME");
    }

    void classListsAfterLocal()
    {
        seedLists(classPath(ClassListsFolder) + u'/', {2, 4});
        QVERIFY(QDir().mkpath(classPath(ClassResultsFolder)));
        setClassFolder(classFolder());
        auto form = openWindow();
        QTRY_COMPARE(form->listCombo->count(), 3);
        QCOMPARE(form->listCombo->itemText(2), QStringLiteral("Тема 1"));

        form->listCombo->setCurrentIndex(2);
        form->newTaskButton->click();
        QCOMPARE(form->counterLabel->text(), QStringLiteral("1 из 3")); // three questions a task, of four
        QVERIFY(form->task().question().text.startsWith(questionText(1, 0).chopped(1)));
        // The task reads the cache: the class folder may go away under it, and the
        // cached copy be replaced by the next update, while the task holds its own.
        QVERIFY(QDir(classPath(ClassListsFolder)).removeRecursively());
        const QString cached = QFileInfo(journalFilePath()).absolutePath() + QStringLiteral("/ClassLists/1.vqe");
        QVERIFY(QFile::exists(cached));
        {
            const QTemporaryDir other;
            seedLists(other.path() + u'/', {5});
            safeReplaceFile(cached, fixture::fileBytes(other.path() + QStringLiteral("/0.vqe")));
        }
        form->setTimerIntervals(1, 1000);
        QTest::keyClick(form.get(), Qt::Key_Return); // the answers are hidden at first
        QTest::keyClick(form.get(), Qt::Key(Qt::Key_1 + form->task().rightPos()));
        QTRY_COMPARE(form->counterLabel->text(), QStringLiteral("2 из 3"));
        QVERIFY(form->task().question().text.startsWith(QStringLiteral("Вопрос 1.")));
        form->newTaskButton->click();
        QTRY_VERIFY(QFile::exists(resultsOf(QString())));
        const Journal delivered = readJournalFile(resultsOf(QString()));
        QCOMPARE(delivered.rows.size(), 2);
        QCOMPARE(delivered.rows[0].list, QStringLiteral("Тема 1"));
        QCOMPARE(delivered.rows, readJournalFile(journalFilePath()).rows);
        QVERIFY(m_messages->texts().isEmpty());
    }

    void rosterChoosesThePupil()
    {
        QVERIFY(QDir().mkpath(classPath(ClassResultsFolder)));
        QFile roster(classPath(ClassRosterFile));
        QVERIFY(roster.open(QIODevice::WriteOnly));
        roster.write("Петя Иванов\nМаша Петрова\nАлександра Константинопольская\nВаня\nОля\n");
        roster.close();
        QVERIFY(QDir().mkpath(classPath(ClassListsFolder)));
        setClassFolder(classFolder());
        auto form = openWindow();
        WhoPlaysDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = form->findChild<WhoPlaysDialog *>()) && dialog->isVisible());
        auto *masha = dialog->findChild<QPushButton *>(QStringLiteral("pupilButton1"));
        QVERIFY(masha);
        QCOMPARE(masha->text(), QStringLiteral("Маша Петрова"));
        masha->click();
        QCOMPARE(form->pupilName(), QStringLiteral("Маша Петрова"));
        playCancelled(*form, 0);
        QTRY_VERIFY(QFile::exists(resultsOf(QStringLiteral("Маша Петрова"))));
        QCOMPARE(readJournalFile(resultsOf(QStringLiteral("Маша Петрова"))).rows.value(0).pupil,
                 QStringLiteral("Маша Петрова"));
    }

    void unreachableThenDelivered()
    {
        setClassFolder(classFolder()); // not there yet: the server is down
        {
            auto form = openWindow();
            QMessageBox *box = nullptr;
            QTRY_VERIFY((box = form->findChild<QMessageBox *>(QStringLiteral("classFolderUnreachable"))));
            QVERIFY(!box->isModal());
            QVERIFY(box->text().contains(QDir::toNativeSeparators(classFolder())));
            QCOMPARE(form->listCombo->count(), 1);
            playCancelled(*form, 0);
            playCancelled(*form, 0);
            QVERIFY(form->classFolderLink()->rowsWaiting());
        }
        QVERIFY(QDir().mkpath(classPath(ClassResultsFolder)));
        QVERIFY(QDir().mkpath(classPath(ClassListsFolder)));
        auto form = openWindow(); // the next start sends what waited
        QTRY_VERIFY(QFile::exists(resultsOf(QString())));
        QTRY_VERIFY(!form->classFolderLink()->rowsWaiting());
        QCOMPARE(readJournalFile(resultsOf(QString())).rows, readJournalFile(journalFilePath()).rows);
        QVERIFY(m_messages->texts().isEmpty());
    }

    // The adaptive choice reads the pupil's history from the class's other computers
    // too: a question of a class list missed three times elsewhere opens the task.
    void adaptiveReadsOtherComputers()
    {
        constexpr int Missed = 11;
        seedLists(classPath(ClassListsFolder) + u'/', {1, 26});
        QVERIFY(QDir().mkpath(classPath(ClassResultsFolder)));
        const QList<JournalRow> rows = thriceMissedRows(1, Missed);
        appendToJournal(classPath(ClassResultsFolder) + u'/' + classResultsFileName(QString(), QStringLiteral("другой-пк")),
                        rows);
        setClassFolder(classFolder());
        auto form = openWindow();
        form->classroom().continueAfterWrong = true;
        form->classroom().questionChoice = QuestionChoice::Adaptive;
        QTRY_COMPARE(form->listCombo->count(), 3);
        const QString copied = QFileInfo(journalFilePath()).absolutePath() + QStringLiteral("/ClassHistory");
        QTRY_COMPARE(QDir(copied).entryList({"*.csv"}, QDir::Files).size(), 1);
        form->listCombo->setCurrentIndex(2);
        form->newTaskButton->click();
        QVERIFY(form->task().adaptive());
        QCOMPARE(form->task().question().text, questionText(1, Missed));
        form->newTaskButton->click();
    }

    // A roster that never answers (a FIFO nobody writes, as a mount of a stopped
    // server blocks): the window plays on and its clock ticks.
    void hangingServerKeepsPlaying()
    {
        QVERIFY(QDir().mkpath(classPath(ClassListsFolder)));
        QVERIFY(::mkfifo(QFile::encodeName(classPath(ClassRosterFile)).constData(), 0600) == 0);
        setClassFolder(classFolder());
        auto form = openWindow();
        form->setTimerIntervals(20, 20);
        form->newTaskButton->click();
        QVERIFY(form->task().playing());
        const QString before = form->clockLabel->text();
        QTRY_VERIFY(form->clockLabel->text() != before);
        form->newTaskButton->click();
        // The server answers at last.
        QFile fifo(classPath(ClassRosterFile));
        QVERIFY(fifo.open(QIODevice::WriteOnly));
        fifo.write("Петя\n");
        fifo.close();
        QTRY_VERIFY(form->findChild<WhoPlaysDialog *>());
    }
};

QTEST_MAIN(TestClassPupil)
#include "tst_classpupil.moc"
