// The main window's operations on whole lists: create, delete, comment, import, export.
#include "editor/EditorWindow.h"
#include "editor/FormUtils.h"
#include "editor/ListCommentDialog.h"
#include "editor/NewListDialog.h"
#include "listsource/ListSourceWriter.h"
#include "platform/Messages.h"
#include "store/VEdUtils.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString ListExtension = QStringLiteral("vqe");

// path with its extension replaced by (or, when it has none, extended with) ".vqe".
QString withListExtension(const QString &path)
{
    const QFileInfo info(path);
    if (info.suffix().compare(ListExtension, Qt::CaseInsensitive) == 0)
        return path;
    QString base = path;
    if (!info.suffix().isEmpty())
        base.chop(info.suffix().size() + 1);
    return base + QLatin1Char('.') + ListExtension;
}

} // namespace

void EditorWindow::fillListNames()
{
    QStringList names;
    m_store.GetListNames(names);
    listCombo->clear();
    listCombo->addItems(names);
}

void EditorWindow::selectList(int index)
{
    listCombo->setCurrentIndex(index);
}

bool EditorWindow::dataFolderUsable(const QString &refusal)
{
    if (!m_store.DataFolder().isEmpty())
        return true;
    // Without a data folder a new file would land in the current directory; the
    // author is told before choosing anything.
    ShowWarning(refusal);
    return false;
}

void EditorWindow::createList()
{
    if (!dataFolderUsable(errorMessage(ErrorKind::NoDataFolderToCreate)))
        return;
    NewListDialog form(this);
    if (execModal(form) != QDialog::Accepted)
        return;
    m_questions->clear();
    TListInfo info;
    info.Name = form.nameEdit->text().left(MaxListNameLength);
    info.Comment = form.commentEdit->storedText().left(MaxListCommentLength);
    try {
        if (const std::optional<EVelmoError> warning = m_store.CreateList(info))
            ShowWarning(warning->Message()); // the list stands all the same
    } catch (const EVelmoError &error) {
        ShowWarning(error.Message());
    }
    fillListNames();
    selectList(listCombo->count() - 1);
    updateListButtons();
}

void EditorWindow::deleteList()
{
    if (!ShowWarning(QStringLiteral("Текущий список «%1» будет удалён вместе со всеми имеющимися в нём вопросами.\r\n"
                                    "Вы действительно хотите удалить этот список вопросов?")
                         .arg(selectedListName()),
                     TMsgButtons::YesNo))
        return;
    m_questions->clear();
    const QString path = selectedList().FileName;
    try {
        if (const std::optional<EVelmoError> warning = m_store.DeleteList(listCombo->currentIndex()))
            ShowWarning(warning->Message()); // the list is gone all the same
    } catch (const EVelmoError &error) {
        ShowWarning(error.Message());
    }
    // A new list may get the same file name; it must not get this one's questions back.
    if (!QFileInfo::exists(path))
        m_deleted.forget(path);
    fillListNames();
    if (listCombo->count() > 0)
        selectList(0);
    updateListButtons();
}

void EditorWindow::showListComment()
{
    ListCommentDialog form(this);
    form.commentView->setStoredText(m_store.GetListComment(listCombo->currentIndex()));
    connect(form.editButton, &QPushButton::clicked, &form, [this, &form] { changeListInfo(form); });
    execModal(form);
}

void EditorWindow::changeListInfo(ListCommentDialog &viewer)
{
    const int index = listCombo->currentIndex();
    NewListDialog form(&viewer);
    form.forExistingList(m_store.ListEntry(index).Info);
    if (execModal(form) != QDialog::Accepted)
        return;
    TListInfo info;
    info.Name = form.nameEdit->text().left(MaxListNameLength);
    info.Comment = form.commentEdit->storedText().left(MaxListCommentLength);
    try {
        m_store.ChangeListInfo(index, info);
    } catch (const EVelmoError &error) {
        ShowWarning(error.Message());
        return;
    }
    // The selection stays, so the list is not loaded again.
    listCombo->setItemText(index, m_store.ListEntry(index).Info.Name);
    viewer.commentView->setStoredText(m_store.GetListComment(index));
}

void EditorWindow::importList()
{
    if (!dataFolderUsable(errorMessage(ErrorKind::NoDataFolderToImport)))
        return;
    const QString fileName = runFileDialog(this, importDialog);
    if (fileName.isEmpty())
        return;
    try {
        if (const std::optional<EVelmoError> warning = m_store.ImportList(fileName))
            ShowWarning(warning->Message()); // registered all the same
    } catch (const EVelmoError &error) {
        ShowWarning(error.Message());
        // A refusal is followed by the word a failed copy says alone.
        if (error.kind() != ErrorKind::ImportFailed)
            ShowWarning(errorMessage(ErrorKind::ImportFailed, fileName));
        return;
    }
    fillListNames();
    selectList(listCombo->count() - 1);
    updateListButtons();
    warnOfNameTwice(listCombo->count() - 1, QFileInfo(fileName).fileName());
}

void EditorWindow::warnOfNameTwice(int imported, const QString &sourceName)
{
    const QList<int> alike = m_store.ListsNamedAlike(imported);
    if (alike.isEmpty())
        return;
    QStringList numbers;
    for (int index : alike)
        numbers << QString::number(index + 1);
    const QString existing = m_store.ListEntry(alike.first()).Info.Name;
    ShowWarning(QStringLiteral("Список «%1» уже есть (№ %2 по порядку).\r\n"
                               "Список «%3» из файла «%4» добавлен последним (№ %5).\r\n"
                               "Чтобы не путать их, переименуйте один из них: кнопка «Комментарий», "
                               "затем «Изменить...».")
                    .arg(existing, numbers.join(QStringLiteral(", ")), m_store.ListEntry(imported).Info.Name,
                         sourceName, QString::number(imported + 1)));
}

void EditorWindow::exportList()
{
    if (listCombo->currentIndex() < 0)
        return;
    // Suggested under the list's name, as the teacher knows it.
    const TEdtFileInfo &list = selectedList();
    exportDialog.fileName = ListSourceBaseName(list.Info.Name, list.FileName) + QLatin1Char('.') + ListExtension;
    QString fileName = runFileDialog(this, exportDialog);
    if (fileName.isEmpty())
        return;
    fileName = withListExtension(fileName);
    if (QFileInfo::exists(fileName)
        && !ShowWarning(QStringLiteral("Файл ") + QDir::toNativeSeparators(fileName)
                            + QStringLiteral(" уже существует.\r\nЗаменить?"),
                        TMsgButtons::YesNo))
        return;
    try {
        m_store.ExportList(listCombo->currentIndex(), fileName);
    } catch (const EVelmoError &error) {
        ShowWarning(error.Message());
        // A refusal is followed by the word a failed copy says alone.
        if (error.kind() != ErrorKind::ExportFailed)
            ShowWarning(errorMessage(ErrorKind::ExportFailed, fileName));
    }
}
