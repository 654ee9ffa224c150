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
#include "store/AppDataFolders.h"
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

// Every file under folder with its bytes, to see that nothing changed.
QMap<QString, QByteArray> folderContents(const QString &folder)
{
    QMap<QString, QByteArray> contents;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        contents.insert(path, fileBytes(path));
    }
    return contents;
}

QByteArray path8(const QString &path)
{
    return QFile::encodeName(path);
}

} // namespace

class TestReadOnlyData : public QObject
{
    Q_OBJECT

    QTemporaryDir home; // XDG_DATA_HOME of each case, a mount point
    QTemporaryDir shipped;
    QByteArray oldDataHome;
    QStringList mounts;

    bool mount(const QString &target, const char *type, unsigned long flags, const char *options,
               const QString &source = QString())
    {
        const QByteArray device = source.isEmpty() ? QByteArray(type) : path8(source);
        if (::mount(device.constData(), path8(target).constData(), type, flags, options) != 0)
            return false;
        if (!(flags & MS_REMOUNT))
            mounts.prepend(target);
        return true;
    }

    // Plays one task of the first list to its end.
    void playOneTask(PupilWindow &form)
    {
        QVERIFY(form.newTaskButton->isEnabled());
        form.newTaskButton->click();
        QVERIFY(form.task().playing());
        form.newTaskButton->click(); // cancelled: the task ends and would be journalled
        QVERIFY(!form.task().playing());
    }

    void changeASetting(PupilWindow &form)
    {
        QTimer::singleShot(0, this, [] {
            auto *dialog = qobject_cast<SettingsDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->hideAnswersCheck->toggle();
            dialog->readAloudCheck->toggle();
            dialog->accept();
        });
        form.settingsClicked();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(home.isValid() && shipped.isValid());
        oldDataHome = qgetenv("XDG_DATA_HOME");
        seedLists(shipped.path() + u'/', {4, 3});
    }

    void cleanup()
    {
        for (const QString &target : std::as_const(mounts))
            ::umount2(path8(target).constData(), MNT_DETACH);
        mounts.clear();
        qputenv("XDG_DATA_HOME", oldDataHome);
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
        const QString homeFolder = home.path() + QStringLiteral("/") + QString(how).replace(u' ', u'-');
        QVERIFY(QDir().mkpath(homeFolder));
        if (!mount(homeFolder, "tmpfs", 0, "size=2m,mode=0755"))
            QSKIP(qPrintable(QStringLiteral("cannot mount a tmpfs here (%1); run as root on a machine "
                                            "that allows mounting")
                                 .arg(QString::fromLocal8Bit(std::strerror(errno)))));
        qputenv("XDG_DATA_HOME", path8(homeFolder));
        const QString appFolder = getAppDataDir();
        QVERIFY(appFolder.startsWith(homeFolder));
        if (how != QLatin1String("cannot make")) {
            // The lists the pupil had before the folder stopped taking files, and a memory to keep.
            ListStore seeded;
            seeded.setSeedFolder(shipped.path());
            seeded.startStore();
            seedLists(seeded.dataFolder(), {5});
        }
        if (how == QLatin1String("full")) {
            QFile filler(homeFolder + QStringLiteral("/filler"));
            QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            const QByteArray block(4096, 'f');
            while (filler.write(block) == block.size()) {
            }
            while (filler.write("f", 1) == 1) {
            }
        } else {
            QVERIFY(mount(homeFolder, nullptr, MS_REMOUNT | MS_RDONLY, nullptr, homeFolder));
        }
        const QMap<QString, QByteArray> before = folderContents(homeFolder);

        MessageRecorder messages;
        ListStore store;
        store.setSeedFolder(shipped.path());
        store.startStore();
        {
            PupilWindow form(store, SettingsFolder::ofProgram());
            QVERIFY(!form.startRefused());
            QCOMPARE(messages.texts().size(), 1);
            const QString told = messages.texts().first();
            QVERIFY2(told.contains(QDir::toNativeSeparators(appFolder)), qPrintable(told));
            QVERIFY(told.contains(QStringLiteral("Настройки и результаты заданий не будут сохранены.")));
            QCOMPARE(told.contains(QStringLiteral("поставляемых с программой")), shippedLists);
            QCOMPARE(form.listCombo->count(), shippedLists ? 2 : 1);

            form.show();
            playOneTask(form);
            changeASetting(form);
            QVERIFY(form.settings().hideAnswers == 0);
            playOneTask(form);
            form.close();
        }
        QCOMPARE(messages.texts().size(), 1);
        QCOMPARE(folderContents(homeFolder), before);
    }
};

QTEST_MAIN(TestReadOnlyData)
#include "tst_readonlydata.moc"
