// The pupil window's part in the class folder: the class's lists after the local
// ones, the roster's «Кто играет?», and the journal rows sent on. Everything that
// touches the class folder runs on ClassFolderLink's thread; the window only reads
// the local cache and the outbox.
#include "classfolder/ClassFolder.h"
#include "classfolder/ClassFolderLink.h"
#include "platform/Messages.h"
#include "platform/SafeFile.h"
#include "platform/VelmoError.h"
#include "pupil/PupilWindow.h"
#include "pupil/WhoPlaysDialog.h"
#include "ui/WindowLayout.h"
#include "store/JournalCsv.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QSysInfo>
#include <QToolButton>

namespace {
// The class's lists in the local cache, beside the settings file.
constexpr char ClassCacheFolder[] = "ClassLists";
// The pupil's journals from the class's other computers, copied beside them.
constexpr char ClassHistoryFolder[] = "ClassHistory";
} // namespace

QString PupilWindow::pupilName() const
{
    return m_chosenPupil.isEmpty() ? m_classroom.pupilName : m_chosenPupil;
}

void PupilWindow::startClassFolder()
{
    const QString classFolder = classFolderSetting();
    if (classFolder.isEmpty() || keepsNothing() || m_settingsFolder.isEmpty())
        return;
    const QString cache = QDir(m_settingsFolder.path).filePath(QLatin1String(ClassCacheFolder));
    showClassLists(cachedClassLists(cache)); // what the last run copied, at once
    m_classLink = std::make_unique<ClassFolderLink>(classFolder, cache, m_settingsFolder.path);
    connect(m_classLink.get(), &ClassFolderLink::listsUpdated, this, &PupilWindow::classListsUpdated);
    connect(m_classLink.get(), &ClassFolderLink::rosterRead, this, &PupilWindow::askWhoPlays);
    connect(m_classLink.get(), &ClassFolderLink::unreachable, this, &PupilWindow::tellClassFolderUnreachable);
    connect(m_classLink.get(), &ClassFolderLink::historyFetched, this, [this] {
        m_historyOf.clear(); // the next task reads the history again, with these rows
    });
    m_classLink->refresh();
    if (m_classLink->rowsWaiting()) // rows left by an earlier run
        m_classLink->deliver();
}

void PupilWindow::showClassLists(const QList<ClassList> &lists)
{
    // The choice stays on the list it was on, wherever that list now stands.
    const QString chosen = listPath();
    while (listCombo->count() > localListCount())
        listCombo->removeItem(listCombo->count() - 1);
    m_classLists = lists;
    for (const ClassList &list : lists)
        listCombo->addItem(list.name);
    for (int i = 0; i < listCombo->count(); ++i) {
        listCombo->setCurrentIndex(i);
        if (listPath() == chosen)
            break;
    }
    if (listPath() != chosen)
        listCombo->setCurrentIndex(listCombo->count() > 0 ? 0 : -1);
    newTaskButton->setEnabled(listCombo->count() > 0);
}

void PupilWindow::classListsUpdated(const ClassListsUpdate &update)
{
    if (m_task.playing()) {
        m_pendingClassLists = update; // the task goes on with the list it started
        return;
    }
    for (const QString &problem : update.problems)
        qWarning("%s", qUtf8Printable(problem));
    if (update.lists != m_classLists)
        showClassLists(update.lists);
}

void PupilWindow::askWhoPlays(const QStringList &names)
{
    if (std::exchange(m_askedWhoPlays, true))
        return;
    if (names.isEmpty() || m_task.playing()) {
        fetchClassHistory(); // the pupil of the setting plays
        return;
    }
    auto *dialog = new WhoPlaysDialog(names, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        m_chosenPupil = dialog->chosenName();
        fetchClassHistory();
    });
    dialog->adjustSize();
    centreOnOwner(dialog);
    dialog->open(); // window-modal, without a loop of its own: the clock and the network go on
}

void PupilWindow::tellClassFolderUnreachable()
{
    // Said once, in a box that does not stop play.
    auto *box = new QMessageBox(QMessageBox::Information, QStringLiteral("Вельмо"),
                                QStringLiteral("Папка класса недоступна:\n%1\nЗадания составляются из списков этого "
                                               "компьютера; результаты будут отправлены, когда папка станет доступна.")
                                    .arg(QDir::toNativeSeparators(m_classLink->classFolder())),
                                QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("classFolderUnreachable"));
    box->setWindowModality(Qt::NonModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
}

void PupilWindow::sendToClassFolder(const QList<JournalRow> &rows)
{
    if (!m_classLink)
        return;
    try {
        m_classLink->addRows(rows, classResultsFileName(pupilName(), QSysInfo::machineHostName()));
        m_outboxWarned = false;
    } catch (const VelmoError &error) {
        if (!std::exchange(m_outboxWarned, true))
            showWarning(error.message());
    }
    m_classLink->deliver();
}

void PupilWindow::fetchClassHistory()
{
    // Only the adaptive choice reads a history; it asks again when chosen later.
    m_classHistoryFetched = m_classLink && m_classroom.questionChoice == QuestionChoice::Adaptive;
    if (m_classHistoryFetched)
        m_classLink->fetchHistory(pupilName(), QSysInfo::machineHostName(),
                                  QDir(m_settingsFolder.path).filePath(QLatin1String(ClassHistoryFolder)));
}

QStringList PupilWindow::classHistoryJournals() const
{
    if (!m_classLink)
        return {};
    const QDir folder(QDir(m_settingsFolder.path).filePath(QLatin1String(ClassHistoryFolder)));
    QStringList paths;
    for (const QString &name : otherComputersJournals(folder.entryList({QStringLiteral("*.csv")}, QDir::Files),
                                                      pupilName(), QSysInfo::machineHostName()))
        paths.append(folder.filePath(name));
    return paths;
}

void PupilWindow::holdClassList(int index)
{
    m_heldClassList.clear();
    const int classIndex = index - localListCount();
    if (classIndex < 0 || classIndex >= m_classLists.size())
        return;
    // A hidden name, never one of the class's lists, so the cache's update leaves it.
    const QString held = QFileInfo(m_classLists[classIndex].path).absolutePath() + QStringLiteral("/.playing.vqe");
    QFile::remove(held);
    if (linkFileTo(m_classLists[classIndex].path, held))
        m_heldClassList = held;
}
