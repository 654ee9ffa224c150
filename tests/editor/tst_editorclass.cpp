// The editor's «Класс»: the class folder chosen and kept in the user's own
// configuration, a list published for the class, ordered and taken out again, as
// the pupils' programs then find it.
#include "EditorControls.h"
#include "EditorTestBed.h"
#include "classfolder/ClassFolder.h"
#include "classfolder/ClassLists.h"
#include "classfolder/ClassPublishing.h"
#include "editor/ClassResultsWindow.h"
#include "editor/EditorWindow.h"
#include "store/JournalCsv.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

// Each test starts from setUpEditor, then points XDG_CONFIG_HOME and XDG_CONFIG_DIRS into m_dir
// and makes the folder «класс» there. On Unix, Qt looks for configuration in those XDG paths, so
// the class folder setting each test reads or writes lives in m_dir.
class TestEditorClass : public QObject, private EditorTestBed
{
    Q_OBJECT

    QString classFolder() const { return m_dir->filePath(QStringLiteral("класс")); }
    // Finds the named action first, then emits the class menu's aboutToShow as if the menu had
    // been opened. Whatever is connected to that signal therefore runs before the caller reads
    // isEnabled or triggers the action. The enabled checks in publishOrderAndTakeOut read the
    // action's state right after this call.
    QAction *action(EditorControls &main, const char *name)
    {
        QAction *found = controlOf<QAction>(main.window, name);
        Q_EMIT main.classMenu->aboutToShow(); // as when the teacher opens the menu
        return found;
    }

private Q_SLOTS:
    // The artwork is loaded once for the whole run, and every EditorControls built below takes it
    // by reference.
    void initTestCase() { m_artwork.load(); }
    void init()
    {
        setUpEditor();
        // These are set after setUpEditor but before any test builds EditorControls, so the editor
        // made in a test reads its settings from these paths.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir->filePath(QStringLiteral("config"))));
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(m_dir->filePath(QStringLiteral("etc-xdg"))));
        QVERIFY(QDir().mkpath(classFolder()));
    }
    void cleanup() { tearDownEditor(); }

    // Two lists are published one after the other, the second is moved ahead of the first, and
    // then it is taken out twice. The second removal must only warn.
    void publishOrderAndTakeOut()
    {
        m_store->createList({QStringLiteral("Сложение до 20"), QString()});
        m_store->createList({QStringLiteral("Части речи"), QString()});
        EditorControls main(*m_store, m_artwork);
        // With no class folder setting yet, publishing is disabled.
        QVERIFY(!action(main, "publishAction")->isEnabled()); // no class folder yet

        // The class folder action picks up m_chosenFile as the folder the teacher chose, and
        // classFolderSetting then has to return exactly that path.
        m_chosenFile = classFolder();
        action(main, "classFolderAction")->trigger();
        QCOMPARE(classFolderSetting(), classFolder());
        QVERIFY(action(main, "publishAction")->isEnabled());

        main.chooseList(0);
        action(main, "publishAction")->trigger();
        main.chooseList(1);
        action(main, "publishAction")->trigger();
        // Each published list becomes a file named after the list with the .vqe suffix, under
        // «Списки» in the class folder.
        QCOMPARE(classListNames(classFolder()), (QStringList{"Сложение до 20.vqe", "Части речи.vqe"}));
        QCOMPARE(QFile(classFolder() + QStringLiteral("/Списки/Части речи.vqe")).size(),
                 QFile(m_store->fileList().at(1).fileName).size());

        // List 1, «Части речи», is still the current list here. Moving it earlier puts it first in
        // the order that updateClassLists reads back.
        action(main, "earlierInClassAction")->trigger();
        QStringList names;
        for (const ClassList &list : updateClassLists(classFolder(), m_dir->filePath(QStringLiteral("cache"))).lists)
            names << list.name;
        QCOMPARE(names, (QStringList{"Части речи", "Сложение до 20"}));

        // Only the current list is removed from the class. The second attempt finds nothing to
        // remove and says so by name.
        action(main, "unpublishAction")->trigger();
        QCOMPARE(classListNames(classFolder()), QStringList{"Сложение до 20.vqe"});
        m_messages->clear();
        action(main, "unpublishAction")->trigger(); // not in the class any more
        QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("Список «Части речи» не опубликован для класса.")});
    }

    void classResultsWindow()
    {
        // Journals are CSV files named «pupil - computer» in «Результаты». The results window
        // builds its pupil, missed and help grids from these files.
        const QString results = classFolder() + QStringLiteral("/Результаты");
        QVERIFY(QDir().mkpath(results));
        JournalRow row;
        row.date = QStringLiteral("17.12.2026");
        row.time = QStringLiteral("10:00:00");
        row.pupil = QStringLiteral("Петя");
        row.list = QStringLiteral("Умножение");
        row.question = QStringLiteral("7 · 8 = ?");
        row.rightAnswer = QStringLiteral("56");
        row.answer = QStringLiteral("54");
        row.verdict = JournalVerdict::Wrong;
        row.outcome = QStringLiteral("поражение");
        row.taskTime = QStringLiteral("0:00:05");
        row.place = 1;
        appendToJournal(results + QStringLiteral("/Петя - pc1.csv"), {row});
        setClassFolderSetting(classFolder());
        EditorControls main(*m_store, m_artwork);
        QStringList missed;
        int pupilsBefore = -1, pupilsAfter = -1;
        // This handler runs when the results window is shown. It records the grids, writes a
        // second pupil's journal while the window is open, and presses refresh. The pupil count
        // must therefore go from 1 to 2 without reopening the window.
        m_actions << [&](QDialog &dialog) {
            auto &window = static_cast<ClassResultsWindow &>(dialog);
            pupilsBefore = window.pupilGrid->rowCount();
            for (int column = 0; column < window.missedGrid->columnCount(); ++column)
                missed << window.missedGrid->item(0, column)->text();
            row.pupil = QStringLiteral("Маша");
            appendToJournal(results + QStringLiteral("/Маша - pc2.csv"), {row});
            window.refreshButton->click();
            pupilsAfter = window.pupilGrid->rowCount();
            QCOMPARE(window.helpGrid->rowCount(), 2); // no right answer: both need help
        };
        action(main, "classResultsAction")->trigger();
        QCOMPARE(m_dialogsShown, QStringList{"ClassResultsWindow"});
        QCOMPARE(pupilsBefore, 1);
        QCOMPARE(pupilsAfter, 2);
        QCOMPARE(missed, (QStringList{"Умножение", "7 · 8 = ?", "56", "1 из 1", "«54» — 1 раз"}));
    }

    // Two lists of one name go to one file of the class: the second asks first.
    void publishingOverAsks()
    {
        // Both lists share the name «Сложение» and differ only in their comment. The comment is
        // what tells the published file's source apart below.
        m_store->createList({QStringLiteral("Сложение"), QStringLiteral("первый")});
        m_store->createList({QStringLiteral("Сложение"), QStringLiteral("второй")});
        setClassFolderSetting(classFolder());
        EditorControls main(*m_store, m_artwork);
        main.chooseList(0);
        action(main, "publishAction")->trigger();
        const QString published = classFolder() + QStringLiteral("/Списки/Сложение.vqe");
        QVERIFY(QFile::exists(published));
        main.chooseList(1);
        m_messages->clear();
        // The recorder answers the replace question with «Нет», so the file published first must
        // keep the comment «первый».
        m_messages->answers = {false}; // «Нет»: the first stays
        action(main, "publishAction")->trigger();
        QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("В папке класса уже есть список «Сложение». Заменить его этим списком?")});
        ListInfo info;
        readListInfo(published, info);
        QCOMPARE(info.comment, QStringLiteral("первый"));
        // With the answer «Да», publishing again overwrites the file with the second list.
        m_messages->answers = {true};
        action(main, "publishAction")->trigger();
        readListInfo(published, info);
        QCOMPARE(info.comment, QStringLiteral("второй"));
    }

    void unreachableFolderIsTold()
    {
        m_store->createList({QStringLiteral("Сложение"), QString()});
        EditorControls main(*m_store, m_artwork);
        // No folder can be made under /proc, so publishing fails. The single warning has to name
        // the path the teacher set.
        setClassFolderSetting(QStringLiteral("/proc/velmo-no-such-server"));
        main.chooseList(0);
        m_messages->clear();
        action(main, "publishAction")->trigger();
        QCOMPARE(m_messages->messages.size(), 1);
        QCOMPARE(m_messages->messages[0].kind, MessageRecorder::Message::Warning);
        QVERIFY(m_messages->texts()[0].contains(QStringLiteral("velmo-no-such-server")));
    }
};

QTEST_MAIN(TestEditorClass)
#include "tst_editorclass.moc"
