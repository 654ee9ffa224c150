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
QString WithListExtension(const QString &path)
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

void EditorWindow::FillListNames()
{
    QStringList names;
    FStore.GetListNames(names);
    listCombo->clear();
    listCombo->addItems(names);
}

void EditorWindow::SelectList(int Index)
{
    listCombo->setCurrentIndex(Index);
}

bool EditorWindow::DataFolderUsable(const QString &refusal)
{
    if (!FStore.DataFolder().isEmpty())
        return true;
    // Without a data folder a new file would land in the current directory; the
    // author is told before choosing anything.
    ShowWarning(refusal);
    return false;
}

void EditorWindow::createList()
{
    if (!DataFolderUsable(QStringLiteral("Папка данных программы недоступна, поэтому список создать нельзя.")))
        return;
    NewListDialog form(this);
    if (ExecModal(form) != QDialog::Accepted)
        return;
    FQuestions->Clear();
    TListInfo Info;
    Info.Name = form.nameEdit->text().left(MaxListNameLength);
    Info.Comment = form.commentEdit->Text().left(MaxListCommentLength);
    try {
        FStore.CreateList(Info);
    } catch (const EVelmoError &error) {
        ShowWarning(error.Message());
    }
    FillListNames();
    SelectList(listCombo->count() - 1);
    UpdateListButtons();
}

void EditorWindow::deleteList()
{
    if (!ShowWarning(QStringLiteral("Текущий список «%1» будет удалён вместе со всеми имеющимися в нём вопросами.\r\n"
                                    "Вы действительно хотите удалить этот список вопросов?")
                         .arg(SelectedListName()),
                     TMsgButtons::YesNo))
        return;
    FQuestions->Clear();
    const QString path = SelectedList().FileName;
    try {
        FStore.DeleteList(listCombo->currentIndex());
    } catch (const EVelmoError &error) {
        ShowWarning(error.Message());
    }
    // A new list may get the same file name; it must not get this one's questions back.
    if (!QFileInfo::exists(path))
        FDeleted.Forget(path);
    FillListNames();
    if (listCombo->count() > 0)
        SelectList(0);
    UpdateListButtons();
}

void EditorWindow::showListComment()
{
    ListCommentDialog form(this);
    form.commentView->SetText(FStore.GetListComment(listCombo->currentIndex()));
    connect(form.editButton, &QPushButton::clicked, &form, [this, &form] { ChangeListInfo(form); });
    ExecModal(form);
}

void EditorWindow::ChangeListInfo(ListCommentDialog &Viewer)
{
    const int index = listCombo->currentIndex();
    NewListDialog form(&Viewer);
    form.ForExistingList(FStore.ListEntry(index).Info);
    if (ExecModal(form) != QDialog::Accepted)
        return;
    TListInfo Info;
    Info.Name = form.nameEdit->text().left(MaxListNameLength);
    Info.Comment = form.commentEdit->Text().left(MaxListCommentLength);
    try {
        FStore.ChangeListInfo(index, Info);
    } catch (const EVelmoError &error) {
        ShowWarning(error.Message());
        return;
    }
    // The selection stays, so the list is not loaded again.
    listCombo->setItemText(index, FStore.ListEntry(index).Info.Name);
    Viewer.commentView->SetText(FStore.GetListComment(index));
}

void EditorWindow::importList()
{
    if (!DataFolderUsable(QStringLiteral("Папка данных программы недоступна, поэтому список импортировать нельзя.")))
        return;
    const QString FileName = RunFileDialog(this, importDialog);
    if (FileName.isEmpty())
        return;
    bool imported = false;
    try {
        imported = FStore.ImportList(FileName);
    } catch (const ERegistryNotSaved &error) {
        ShowWarning(error.Message());
        imported = true; // registered all the same
    } catch (const EVelmoError &error) {
        ShowWarning(error.Message());
    }
    if (imported) {
        FillListNames();
        SelectList(listCombo->count() - 1);
        UpdateListButtons();
        WarnOfNameTwice(listCombo->count() - 1, QFileInfo(FileName).fileName());
    } else {
        ShowWarning(QStringLiteral("Не удалось импортировать файл."));
    }
}

void EditorWindow::WarnOfNameTwice(int Imported, const QString &SourceName)
{
    const QList<int> alike = FStore.ListsNamedAlike(Imported);
    if (alike.isEmpty())
        return;
    QStringList numbers;
    for (int index : alike)
        numbers << QString::number(index + 1);
    const QString existing = FStore.ListEntry(alike.first()).Info.Name;
    ShowWarning(QStringLiteral("Список «%1» уже есть (№ %2 по порядку).\r\n"
                               "Список «%3» из файла «%4» добавлен последним (№ %5).\r\n"
                               "Чтобы не путать их, переименуйте один из них: кнопка «Комментарий», "
                               "затем «Изменить...».")
                    .arg(existing, numbers.join(QStringLiteral(", ")), FStore.ListEntry(Imported).Info.Name,
                         SourceName, QString::number(Imported + 1)));
}

void EditorWindow::exportList()
{
    if (listCombo->currentIndex() < 0)
        return;
    // Suggested under the list's name, as the teacher knows it.
    const TEdtFileInfo &list = SelectedList();
    exportDialog.FileName = ListSourceBaseName(list.Info.Name, list.FileName) + QLatin1Char('.') + ListExtension;
    QString FileName = RunFileDialog(this, exportDialog);
    if (FileName.isEmpty())
        return;
    FileName = WithListExtension(FileName);
    if (QFileInfo::exists(FileName)
        && !ShowWarning(QStringLiteral("Файл ") + QDir::toNativeSeparators(FileName)
                            + QStringLiteral(" уже существует.\r\nЗаменить?"),
                        TMsgButtons::YesNo))
        return;
    bool exported = false;
    try {
        exported = FStore.ExportList(listCombo->currentIndex(), FileName);
    } catch (const EVelmoError &error) {
        ShowWarning(error.Message());
    }
    if (!exported)
        ShowWarning(QStringLiteral("Не удалось экспортировать файл."));
}
