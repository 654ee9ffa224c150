// The main window's operations on the questions of the selected list.
#include "editor/EditorWindow.h"
#include "editor/AllQuestionsDialog.h"
#include "editor/FormUtils.h"
#include "editor/PreviewWindow.h"
#include "editor/QuestionDialog.h"
#include "platform/Messages.h"
#include "scene/VlmUtils.h"
#include "store/VEdUtils.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

void EditorWindow::addQuestion()
{
    EditQuestion(-1);
}

void EditorWindow::editCurrentQuestion()
{
    EditQuestion(FCurIndex);
}

bool EditorWindow::ReadCurrentQuestion(TVQuery &Q)
{
    try {
        FQuestions->ReadQuestion(FCurIndex, Q);
        return true;
    } catch (const EVelmoError &error) {
        ShowWarning(error.Message());
        return false;
    }
}

void EditorWindow::EditQuestion(int Index)
{
    TVQuery Q;
    if (Index >= 0 && !ReadCurrentQuestion(Q))
        return;
    QuestionDialog form(this);
    if (Index < 0) {
        form.SetDefaultPicture();
    } else {
        form.questionEdit->setText(Q.Text);
        form.FDefPicture = Q.DefPicture;
        if (Q.DefPicture) {
            form.SetDefaultPicture();
        } else {
            form.FPicture = Q.Picture;
            form.clearPictureButton->setEnabled(true);
            form.DrawPictureThumb();
        }
        // A question without answers comes only from a foreign file: an empty correct answer.
        form.rightAnswerEdit->setText(Q.Answers.value(0));
        form.SetWrongAnswers(Q.Answers);
    }
    if (ExecModal(form) != QDialog::Accepted)
        return;

    TVQuery Edited;
    form.MakeQuestion(Edited);
    if (Index < 0) {
        // A question whose append failed stays in the open list, current, so the
        // author's text is not lost; the file keeps what it held.
        try {
            FQuestions->Add(Edited);
        } catch (const EVelmoError &error) {
            ShowWarning(error.Message());
        }
        FCurIndex = FQuestions->Count() - 1;
    } else {
        try {
            FQuestions->Change(FCurIndex, Edited, SelectedList().Info);
        } catch (const EVelmoError &error) {
            StoreFailed(error);
        }
    }
    ShowCurrentQuestion();
}

void EditorWindow::deleteCurrentQuestion()
{
    DeleteQuestions({FCurIndex});
}

void EditorWindow::DeleteQuestions(const QList<int> &Numbers)
{
    if (Numbers.isEmpty())
        return;
    try {
        const QList<DeletedQuestion> deleted = FQuestions->Delete(Numbers, SelectedList().Info);
        FDeleted.Push(SelectedList().FileName, deleted);
        FCurIndex = deleted.constLast().Number; // the first of them: the next one takes its place
    } catch (const EVelmoError &error) {
        StoreFailed(error);
    }
    if (FQuestions->Count() == 0)
        FCurIndex = -1;
    else if (FCurIndex > FQuestions->Count() - 1)
        FCurIndex = int(FQuestions->Count()) - 1;
    ShowCurrentQuestion();
}

bool EditorWindow::CanUndoDelete() const
{
    return FQuestions && listCombo->currentIndex() >= 0 && FDeleted.CanUndo(SelectedList().FileName);
}

int EditorWindow::UndoDelete()
{
    if (!CanUndoDelete())
        return -1;
    const QString &path = SelectedList().FileName;
    int number = -1;
    try {
        number = FQuestions->Insert(FDeleted.Last(path), SelectedList().Info);
        FDeleted.DropLast(path);
        FCurIndex = number;
    } catch (const EVelmoError &error) {
        StoreFailed(error); // the question stays ready to come back
    }
    ShowCurrentQuestion();
    return number;
}

void EditorWindow::restoreLastDeleted()
{
    UndoDelete();
}

bool EditorWindow::MoveQuestions(QList<int> &Numbers, int Step)
{
    bool moved = false;
    try {
        moved = FQuestions->Move(Numbers, Step, SelectedList().Info);
        if (moved && FCurIndex >= 0)
            FCurIndex = *std::min_element(Numbers.begin(), Numbers.end());
    } catch (const EVelmoError &error) {
        StoreFailed(error);
    }
    ShowCurrentQuestion();
    return moved;
}

bool EditorWindow::CopyQuestion(int N)
{
    bool copied = false;
    try {
        FQuestions->Duplicate(N, SelectedList().Info);
        FCurIndex = N + 1;
        copied = true;
    } catch (const EVelmoError &error) {
        StoreFailed(error);
    }
    ShowCurrentQuestion();
    return copied;
}

void EditorWindow::StoreFailed(const EVelmoError &error)
{
    ShowWarning(error.Message());
    // The file's failure was just told: a reload that fails too keeps the list in
    // memory and tells nothing more.
    // The list object stays the same one: the window of all questions shows it.
    try {
        EditedList stored;
        stored.Open(SelectedList().FileName);
        *FQuestions = std::move(stored);
    } catch (const EVelmoError &) {
    }
    FCurIndex = FQuestions->Count() == 0 ? -1 : std::clamp(FCurIndex, 0, int(FQuestions->Count()) - 1);
}

void EditorWindow::previewQuestion()
{
    TVQuery Q;
    if (!ReadCurrentQuestion(Q))
        return;
    PreviewWindow form(this);
    {
        QPainter canvas(&form.sceneView->Picture);
        DrawScene(canvas, Q);
        DrawAnswers(canvas, Q, Q.Answers, NoAnswer);
    }
    ExecModal(form);
}

void EditorWindow::showAllQuestions()
{
    if (listCombo->currentIndex() < 0)
        return;
    AllQuestionsDialog form(*this);
    ExecModal(form);
    // The main window goes on at the question the table was at.
    const int row = form.CurrentRow();
    if (row >= 0 && row < FQuestions->Count())
        FCurIndex = row;
    ShowCurrentQuestion();
}
