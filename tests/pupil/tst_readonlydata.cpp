// The pupil program on a data folder that takes no file: a read-only home, a home
// where the data folder cannot be made, a full disk. It says so once, naming the
// folder; pupils play on (the shipped lists where there are no others), and nothing
// is written or told again when a setting changes, a task ends or the window closes.
// The folders are made read-only or full with mounts, which need root.
#include "PupilFixture.h"
#include "platform/Messages.h"
#include "pupil/SettingsDialog.h"
#include "pupil/PupilSettings.h"
#include "store/JournalCsv.h"
#include "store/VAppDUtl.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>

using namespace fixture;

namespace {

// Every file under Folder with its bytes, to see that nothing changed.
QMap<QString, QByteArray> FolderContents(const QString &Folder)
{
    QMap<QString, QByteArray> contents;
    QDirIterator it(Folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        contents.insert(path, FileBytes(path));
    }
    return contents;
}

QByteArray Path8(const QString &Path)
{
    return QFile::encodeName(Path);
}

} // namespace

class TestReadOnlyData : public QObject
{
    Q_OBJECT

    QTemporaryDir Home; // XDG_DATA_HOME of each case, a mount point
    QTemporaryDir Shipped;
    QByteArray OldDataHome;
    QStringList Mounts;

    bool Mount(const QString &Target, const char *Type, unsigned long Flags, const char *Options,
               const QString &Source = QString())
    {
        const QByteArray source = Source.isEmpty() ? QByteArray(Type) : Path8(Source);
        if (::mount(source.constData(), Path8(Target).constData(), Type, Flags, Options) != 0)
            return false;
        if (!(Flags & MS_REMOUNT))
            Mounts.prepend(Target);
        return true;
    }

    // Plays one task of the first list to its end.
    void PlayOneTask(PupilWindow &Form)
    {
        QVERIFY(Form.newTaskButton->isEnabled());
        Form.newTaskButton->click();
        QVERIFY(Form.task().playing());
        Form.newTaskButton->click(); // cancelled: the task ends and would be journalled
        QVERIFY(!Form.task().playing());
    }

    void ChangeASetting(PupilWindow &Form)
    {
        QTimer::singleShot(0, this, [] {
            auto *dialog = qobject_cast<SettingsDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->hideAnswersCheck->toggle();
            dialog->readAloudCheck->toggle();
            dialog->accept();
        });
        Form.settingsClicked();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(Home.isValid() && Shipped.isValid());
        OldDataHome = qgetenv("XDG_DATA_HOME");
        SeedLists(Shipped.path() + u'/', {4, 3});
    }

    void cleanup()
    {
        for (const QString &target : std::as_const(Mounts))
            ::umount2(Path8(target).constData(), MNT_DETACH);
        Mounts.clear();
        qputenv("XDG_DATA_HOME", OldDataHome);
    }

    void toldOnceAndPlayedOn_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("shippedLists");
        QTest::addRow("read-only home with a data folder") << "read-only" << false;
        QTest::addRow("full disk") << "full" << false;
        QTest::addRow("no data folder can be made") << "cannot make" << true;
    }

    void toldOnceAndPlayedOn()
    {
        QFETCH(QString, how);
        QFETCH(bool, shippedLists);
        const QString home = Home.path() + QStringLiteral("/") + QString(how).replace(u' ', u'-');
        QVERIFY(QDir().mkpath(home));
        if (!Mount(home, "tmpfs", 0, "size=2m,mode=0755"))
            QSKIP(qPrintable(QStringLiteral("cannot mount a tmpfs here (%1); run as root on a machine "
                                            "that allows mounting")
                                 .arg(QString::fromLocal8Bit(std::strerror(errno)))));
        qputenv("XDG_DATA_HOME", Path8(home));
        const QString appFolder = GetAppDataDir();
        QVERIFY(appFolder.startsWith(home));
        if (how != QLatin1String("cannot make")) {
            // The lists the pupil had before the folder stopped taking files, and a memory to keep.
            TListStore seeded;
            seeded.SetSeedFolder(Shipped.path());
            seeded.StartStore();
            SeedLists(seeded.DataFolder(), {5});
        }
        if (how == QLatin1String("full")) {
            QFile filler(home + QStringLiteral("/filler"));
            QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            const QByteArray block(4096, 'f');
            while (filler.write(block) == block.size()) {
            }
            while (filler.write("f", 1) == 1) {
            }
        } else {
            QVERIFY(Mount(home, nullptr, MS_REMOUNT | MS_RDONLY, nullptr, home));
        }
        const QMap<QString, QByteArray> before = FolderContents(home);

        TMessageRecorder messages;
        TListStore store;
        store.SetSeedFolder(Shipped.path());
        store.StartStore();
        {
            PupilWindow form(store, SettingsFolder::ofProgram());
            QVERIFY(!form.startRefused());
            QCOMPARE(messages.Texts().size(), 1);
            const QString told = messages.Texts().first();
            QVERIFY2(told.contains(QDir::toNativeSeparators(appFolder)), qPrintable(told));
            QVERIFY(told.contains(QStringLiteral("Настройки и результаты заданий не будут сохранены.")));
            QCOMPARE(told.contains(QStringLiteral("поставляемых с программой")), shippedLists);
            QCOMPARE(form.listCombo->count(), shippedLists ? 2 : 1);

            form.show();
            PlayOneTask(form);
            ChangeASetting(form);
            QVERIFY(form.settings().hideAnswers == 0);
            PlayOneTask(form);
            form.close();
        }
        QCOMPARE(messages.Texts().size(), 1);
        QCOMPARE(FolderContents(home), before);
    }
};

QTEST_MAIN(TestReadOnlyData)
#include "tst_readonlydata.moc"
