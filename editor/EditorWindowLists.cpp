// The main window's operations on whole lists: create, delete, comment, import, export.
#include "editor/EditorWindow.h"
#include "editor/FormUtils.h"
#include "editor/ListCommentDialog.h"
#include "editor/NewListDialog.h"
#include "listsource/ListSourceWriter.h"
#include "platform/Messages.h"
#include "store/ListStore.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The extension of exported list files; withListExtension compares it case-insensitively, and
// exportList adds it to the suggested file name.
const QString ListExtension = QStringLiteral("vqe");

// path with its extension replaced by (or, when it has none, extended with) ".vqe".
QString withListExtension(const QString &path)
{
    const QFileInfo info(path);
    // A name that already ends in the extension, in any case, is returned as it is: "lesson.VQE"
    // stays "lesson.VQE".
    if (info.suffix().compare(ListExtension, Qt::CaseInsensitive) == 0)
        return path;
    QString base = path;
    // suffix() is the text after the last dot, so chopping its size plus one also removes that
    // dot: "lesson.txt" becomes "lesson.vqe", "a.b.txt" becomes "a.b.vqe", and "lesson" becomes
    // "lesson.vqe".
    if (!info.suffix().isEmpty())
        base.chop(info.suffix().size() + 1);
    return base + QLatin1Char('.') + ListExtension;
}

} // namespace

bool EditorWindow::dataFolderUsable(const QString &refusal)
{
    // When the store names a data folder, the function returns true at once and shows nothing;
    // otherwise it shows refusal and returns false, and callers stop there.
    if (!m_store.dataFolder().isEmpty())
        return true;
    // Without a data folder a new file would land in the current directory; the
    // author is told before choosing anything.
    showWarning(refusal);
    return false;
}

void EditorWindow::createList()
{
    // The check runs before the dialog opens, so no name is typed for a list that cannot be
    // stored.
    if (!dataFolderUsable(errorMessage(ErrorKind::NoDataFolderToCreate)))
        return;
    NewListDialog form(this);
    if (execModal(form) != QDialog::Accepted)
        return;
    ListInfo info;
    // left() cuts the name and the comment to their stored maxima and leaves shorter text whole.
    info.name = form.nameEdit->text().left(MaxListNameLength);
    info.comment = form.commentEdit->storedText().left(MaxListCommentLength);
    m_document->createList(info);
}

void EditorWindow::deleteList()
{
    // A list too big for the «Корзина» cannot come back: the question says so.
    const QString noReturn = m_document->canKeepList()
        ? QString()
        : QStringLiteral("\r\nЭтот список слишком велик для корзины: вернуть его будет нельзя.");
    // Only a Yes goes on to deletion; the list's name is filled in, and the part about the bin is
    // added only when canKeepList is false.
    if (!showWarning(QStringLiteral("Текущий список «%1» будет удалён вместе со всеми имеющимися в нём вопросами.\r\n"
                                    "Вы действительно хотите удалить этот список вопросов?")
                             .arg(m_document->listEntry().info.name)
                         + noReturn,
                     MsgButtons::YesNo))
        return;
    m_document->deleteList();
}

void EditorWindow::showListComment()
{
    ListCommentDialog form(this);
    // The viewer shows the comment as the store holds it for the current list's index.
    form.commentView->setStoredText(m_store.getListComment(m_document->listIndex()));
    // The edit dialog opens over the viewer with the viewer as its parent. The lambda holds the
    // viewer by reference; this is sound because the viewer is the connection's context object, so
    // the connection ends when the viewer is destroyed.
    connect(form.editButton, &QPushButton::clicked, &form, [this, &form] { changeListInfo(form); });
    execModal(form);
}

void EditorWindow::changeListInfo(ListCommentDialog &viewer)
{
    // The shown comment is read again only when askListInfo reports that a change was stored.
    if (askListInfo(&viewer))
        viewer.commentView->setStoredText(m_store.getListComment(m_document->listIndex()));
}

void EditorWindow::renameList()
{
    // askListInfo reads the current list's index, so it is called only while a list is selected.
    if (m_document->hasList())
        askListInfo(this);
}

bool EditorWindow::askListInfo(QWidget *parent)
{
    const int index = m_document->listIndex();
    NewListDialog form(parent);
    // The dialog starts from the stored name and comment of the list being changed.
    form.forExistingList(m_store.listEntry(index).info);
    if (execModal(form) != QDialog::Accepted)
        return false;
    ListInfo info;
    info.name = form.nameEdit->text().left(MaxListNameLength);
    info.comment = form.commentEdit->storedText().left(MaxListCommentLength);
    // Two lists of one name are told apart only by their place: the teacher is asked,
    // when she renames the list (not when she keeps its name and changes the comment).
    const bool renamed = !ListStore::namesAlike(info.name, m_store.listEntry(index).info.name);
    const QList<int> alike = renamed ? m_store.listsNamedAlike(info.name, index) : QList<int>();
    if (!alike.isEmpty()) {
        QStringList numbers;
        for (int other : alike)
            numbers << QString::number(other + 1);
        if (!showWarning(QStringLiteral("Список «%1» уже есть (№ %2 по порядку).\r\n"
                                        "Всё равно дать этому списку такое же название?")
                             .arg(m_store.listEntry(alike.first()).info.name, numbers.join(QStringLiteral(", "))),
                         MsgButtons::YesNo))
            return false;
    }
    // The document's result is passed back, so changeListInfo refreshes the viewer only after a
    // stored change.
    return m_document->changeListInfo(info);
}

void EditorWindow::importList()
{
    if (!dataFolderUsable(errorMessage(ErrorKind::NoDataFolderToImport)))
        return;
    // An empty name means the dialog was cancelled.
    const QString fileName = runFileDialog(this, importDialog);
    if (fileName.isEmpty())
        return;
    // The warning is checked only after a successful import; listIndex() is then the imported
    // list, which the message reports as added last.
    if (m_document->importListFile(fileName))
        warnOfNameTwice(m_document->listIndex(), QFileInfo(fileName).fileName());
}

void EditorWindow::warnOfNameTwice(int imported, const QString &sourceName)
{
    // The one-argument overload looks for other lists whose names match the imported list's name.
    const QList<int> alike = m_store.listsNamedAlike(imported);
    if (alike.isEmpty())
        return;
    QStringList numbers;
    for (int index : alike)
        numbers << QString::number(index + 1);
    const QString existing = m_store.listEntry(alike.first()).info.name;
    // This is only a notice, because the import has already been stored; the texts tell the
    // teacher how to rename.
    showWarning(QStringLiteral("Список «%1» уже есть (№ %2 по порядку).\r\n"
                               "Список «%3» из файла «%4» добавлен последним (№ %5).\r\n"
                               "Чтобы не путать их, переименуйте один из них: кнопка «Комментарий», "
                               "затем «Изменить...».")
                    .arg(existing, numbers.join(QStringLiteral(", ")), m_store.listEntry(imported).info.name,
                         sourceName, QString::number(imported + 1)));
}

void EditorWindow::exportList()
{
    if (!m_document->hasList())
        return;
    // Suggested under the list's name, as the teacher knows it.
    const ListEntry &list = m_document->listEntry();
    // The suggestion is built from the list's name and its file name by listSourceBaseName, plus
    // ".vqe".
    exportDialog.fileName = listSourceBaseName(list.info.name, list.fileName) + QLatin1Char('.') + ListExtension;
    QString fileName = runFileDialog(this, exportDialog);
    if (fileName.isEmpty())
        return;
    // The extension is set before the existence check, so the check and the replace question are
    // about the file that will actually be written.
    fileName = withListExtension(fileName);
    if (QFileInfo::exists(fileName)
        && !showWarning(QStringLiteral("Файл ") + QDir::toNativeSeparators(fileName)
                            + QStringLiteral(" уже существует.\r\nЗаменить?"),
                        MsgButtons::YesNo))
        return;
    // Any VelmoError from the store is shown to the teacher and nothing is rethrown.
    try {
        m_store.exportList(m_document->listIndex(), fileName);
    } catch (const VelmoError &error) {
        showWarning(error.message());
        // A refusal is followed by the word a failed copy says alone.
        if (error.kind() != ErrorKind::ExportFailed)
            showWarning(errorMessage(ErrorKind::ExportFailed, fileName));
    }
}
