// «Класс» on the tool strip: the class folder on the school's server, where the
// teacher publishes lists for her pupils' programs and takes them out again.
#include "classfolder/ClassFolder.h"
#include "classfolder/ClassPublishing.h"
#include "editor/ClassResultsWindow.h"
#include "editor/EditorWindow.h"
#include "editor/ListDocument.h"
#include "editor/Modal.h"
#include "listsource/ListSourceWriter.h"
#include "platform/Messages.h"
#include "platform/VelmoError.h"
#include "store/ListStore.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QPushButton>

namespace {

QString quoted(const QString &text)
{
    // Wraps the text in guillemets for messages, e.g. Физика becomes «Физика».
    return QStringLiteral("«%1»").arg(text);
}

} // namespace

void EditorWindow::createClassButton()
{
    // Added after the other tool strip buttons, so it ends up last in the row.
    classButton = addToolStripButton("classButton", QStringLiteral("Класс"),
                                     QStringLiteral("Списки для учеников класса в папке на школьном сервере"));
    classMenu = new QMenu(classButton);
    classMenu->setObjectName(QStringLiteral("classMenu"));
    classFolderAction = classMenu->addAction(QStringLiteral("Папка класса…"));
    classFolderAction->setObjectName(QStringLiteral("classFolderAction"));
    classMenu->addSeparator();
    publishAction = classMenu->addAction(QStringLiteral("Опубликовать для класса"));
    publishAction->setObjectName(QStringLiteral("publishAction"));
    unpublishAction = classMenu->addAction(QStringLiteral("Убрать из класса"));
    unpublishAction->setObjectName(QStringLiteral("unpublishAction"));
    earlierInClassAction = classMenu->addAction(QStringLiteral("Раньше в списке класса"));
    earlierInClassAction->setObjectName(QStringLiteral("earlierInClassAction"));
    laterInClassAction = classMenu->addAction(QStringLiteral("Позже в списке класса"));
    laterInClassAction->setObjectName(QStringLiteral("laterInClassAction"));
    classMenu->addSeparator();
    classResultsAction = classMenu->addAction(QStringLiteral("Результаты класса…"));
    classResultsAction->setObjectName(QStringLiteral("classResultsAction"));
    classButton->setMenu(classMenu);
    // Unlike the other tool buttons, this one is on from the start, because choosing the folder
    // needs no open list.
    classButton->setEnabled(true); // the folder can be set without a list
    // A folder dialog with no filter or suffix; the title is set separately after the request is
    // built.
    classFolderDialog = {FileDialogRequest::Folder, QString(), QString()};
    classFolderDialog.title = QStringLiteral("Папка класса на школьном сервере");

    connect(classFolderAction, &QAction::triggered, this, &EditorWindow::chooseClassFolder);
    connect(publishAction, &QAction::triggered, this, &EditorWindow::publishForClass);
    connect(unpublishAction, &QAction::triggered, this, &EditorWindow::removeFromClass);
    // Both directions share moveInClass: -1 moves the list one place earlier, +1 one place later.
    connect(earlierInClassAction, &QAction::triggered, this, [this] { moveInClass(-1); });
    connect(laterInClassAction, &QAction::triggered, this, [this] { moveInClass(1); });
    // What the folder holds is looked at when the menu opens, not at every step.
    connect(classResultsAction, &QAction::triggered, this, &EditorWindow::showClassResults);
    connect(classMenu, &QMenu::aboutToShow, this, &EditorWindow::updateClassActions);
    // Sets the menu's first state before any list is open: with no list the four list actions are
    // off.
    updateClassActions();
}

QString EditorWindow::classListName() const
{
    // Callers check hasList first, since this reads the open list's entry.
    const ListEntry &list = m_document->listEntry();
    // The class name comes from the list's name and file name plus the list file extension, so the
    // same list always maps to the same name in the folder.
    return listSourceBaseName(list.info.name, list.fileName) + QLatin1String(ListFileExt);
}

void EditorWindow::updateClassActions()
{
    // A folder counts as set when the stored setting is non-empty; nothing here checks that the
    // folder exists.
    const bool folderSet = !classFolderSetting().isEmpty();
    const bool selected = m_document->hasList();
    for (QAction *action : {publishAction, unpublishAction, earlierInClassAction, laterInClassAction})
        action->setEnabled(folderSet && selected);
    // Class results need only the folder, not an open list.
    classResultsAction->setEnabled(folderSet);
    // The tooltip shows the chosen folder in the platform's separators, and is empty when none is
    // set.
    classFolderAction->setToolTip(folderSet ? QDir::toNativeSeparators(classFolderSetting()) : QString());
}

void EditorWindow::chooseClassFolder()
{
    const QString folder = runFileDialog(this, classFolderDialog);
    // An empty result means the dialog was cancelled, and the setting stays as it was.
    if (folder.isEmpty())
        return;
    try {
        setClassFolderSetting(folder);
        showNotice(QStringLiteral("Папка класса: %1\nСписки, опубликованные для класса, появятся у учеников "
                                  "в программе \"Вельмо\" после её запуска.")
                       .arg(QDir::toNativeSeparators(folder)));
    } catch (const VelmoError &error) {
        showWarning(error.message());
    }
    // Runs whether saving worked or threw, so the menu matches whatever setting is now stored.
    updateClassActions();
}

void EditorWindow::publishForClass()
{
    const QString folder = classFolderSetting();
    // Returns quietly with no folder or no open list, the same conditions that turn the action
    // off.
    if (folder.isEmpty() || !m_document->hasList())
        return;
    try {
        // The same name may be another list of the same name, or this one published
        // before: the teacher says which.
        if (classListNames(folder).contains(classListName())
            && !showWarning(QStringLiteral("В папке класса уже есть список %1. Заменить его этим списком?")
                                .arg(quoted(m_document->listEntry().info.name)),
                            MsgButtons::YesNo))
            return;
        // Reached when the name is new, or when the teacher agreed to replace the list already
        // there.
        publishList(folder, m_document->listEntry().fileName, classListName());
        showNotice(QStringLiteral("Список %1 опубликован для класса.").arg(quoted(m_document->listEntry().info.name)));
    } catch (const VelmoError &error) {
        showWarning(error.message());
    }
}

void EditorWindow::removeFromClass()
{
    const QString folder = classFolderSetting();
    if (folder.isEmpty() || !m_document->hasList())
        return;
    try {
        // Membership is checked first, so a list that was never published gets a warning rather
        // than an attempt to remove it.
        if (!classListNames(folder).contains(classListName())) {
            showWarning(QStringLiteral("Список %1 не опубликован для класса.").arg(quoted(m_document->listEntry().info.name)));
            return;
        }
        unpublishList(folder, classListName());
        showNotice(QStringLiteral("Список %1 убран из класса.").arg(quoted(m_document->listEntry().info.name)));
    } catch (const VelmoError &error) {
        showWarning(error.message());
    }
}

void EditorWindow::moveInClass(int step)
{
    const QString folder = classFolderSetting();
    if (folder.isEmpty() || !m_document->hasList())
        return;
    try {
        const QStringList names = classListNames(folder);
        if (!names.contains(classListName())) {
            showWarning(QStringLiteral("Список %1 не опубликован для класса.").arg(quoted(m_document->listEntry().info.name)));
            return;
        }
        // The notice appears only when the move reports success; the folder is read again so the
        // notice shows the new order, one name per line.
        if (movePublishedList(folder, classListName(), step))
            showNotice(QStringLiteral("Списки класса по порядку:\n%1").arg(classListNames(folder).join(u'\n')));
    } catch (const VelmoError &error) {
        showWarning(error.message());
    }
}

void EditorWindow::showClassResults()
{
    const QString folder = classFolderSetting();
    if (folder.isEmpty())
        return;
    // The results window gets the folder read at this moment and blocks the editor until it
    // closes.
    ClassResultsWindow form(folder, this);
    execModal(form);
}
