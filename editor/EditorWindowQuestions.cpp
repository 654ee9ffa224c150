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
    editQuestion(-1);
}

void EditorWindow::editCurrentQuestion()
{
    editQuestion(m_currentIndex);
}

bool EditorWindow::readCurrentQuestion(TVQuery &question)
{
    try {
        m_questions->readQuestion(m_currentIndex, question);
        return true;
    } catch (const EVelmoError &error) {
        ShowWarning(error.Message());
        return false;
    }
}

void EditorWindow::editQuestion(int index)
{
    TVQuery question;
    if (index >= 0 && !readCurrentQuestion(question))
        return;
    QuestionDialog form(m_artwork, this);
    if (index < 0) {
        form.setDefaultPicture();
    } else {
        form.questionEdit->setText(question.Text);
        form.m_usesDefaultPicture = question.DefPicture;
        if (question.DefPicture) {
            form.setDefaultPicture();
        } else {
            form.m_picture = question.Picture;
            form.clearPictureButton->setEnabled(true);
            form.drawPictureThumbnail();
        }
        // A question without answers comes only from a foreign file: an empty correct answer.
        form.rightAnswerEdit->setText(question.Answers.value(0));
        form.setWrongAnswers(question.Answers);
    }
    if (execModal(form) != QDialog::Accepted)
        return;

    TVQuery edited;
    form.makeQuestion(edited);
    if (index < 0) {
        // A question whose append failed stays in the open list, current, so the
        // author's text is not lost; the file keeps what it held.
        try {
            m_questions->add(edited);
        } catch (const EVelmoError &error) {
            ShowWarning(error.Message());
        }
        m_currentIndex = m_questions->count() - 1;
    } else {
        try {
            m_questions->change(m_currentIndex, edited, selectedList().Info);
        } catch (const EVelmoError &error) {
            reportStoreFailure(error);
        }
    }
    showCurrentQuestion();
}

void EditorWindow::deleteCurrentQuestion()
{
    deleteQuestions({m_currentIndex});
}

void EditorWindow::deleteQuestions(const QList<int> &numbers)
{
    if (numbers.isEmpty())
        return;
    try {
        const QList<DeletedQuestion> deleted = m_questions->remove(numbers, selectedList().Info);
        m_deleted.push(selectedList().FileName, deleted);
        m_currentIndex = deleted.constLast().number; // the first of them: the next one takes its place
    } catch (const EVelmoError &error) {
        reportStoreFailure(error);
    }
    if (m_questions->count() == 0)
        m_currentIndex = -1;
    else if (m_currentIndex > m_questions->count() - 1)
        m_currentIndex = int(m_questions->count()) - 1;
    showCurrentQuestion();
}

bool EditorWindow::canUndoDelete() const
{
    return m_questions && listCombo->currentIndex() >= 0 && m_deleted.canUndo(selectedList().FileName);
}

int EditorWindow::undoDelete()
{
    if (!canUndoDelete())
        return -1;
    const QString &path = selectedList().FileName;
    int number = -1;
    try {
        number = m_questions->insert(m_deleted.last(path), selectedList().Info);
        m_deleted.dropLast(path);
        m_currentIndex = number;
    } catch (const EVelmoError &error) {
        reportStoreFailure(error); // the question stays ready to come back
    }
    showCurrentQuestion();
    return number;
}

void EditorWindow::restoreLastDeleted()
{
    undoDelete();
}

bool EditorWindow::moveQuestions(QList<int> &numbers, int step)
{
    bool moved = false;
    try {
        moved = m_questions->move(numbers, step, selectedList().Info);
        if (moved && m_currentIndex >= 0)
            m_currentIndex = *std::min_element(numbers.begin(), numbers.end());
    } catch (const EVelmoError &error) {
        reportStoreFailure(error);
    }
    showCurrentQuestion();
    return moved;
}

bool EditorWindow::copyQuestion(int number)
{
    bool copied = false;
    try {
        m_questions->duplicate(number, selectedList().Info);
        m_currentIndex = number + 1;
        copied = true;
    } catch (const EVelmoError &error) {
        reportStoreFailure(error);
    }
    showCurrentQuestion();
    return copied;
}

void EditorWindow::reportStoreFailure(const EVelmoError &error)
{
    ShowWarning(error.Message());
    // The file's failure was just told: a reload that fails too keeps the list in
    // memory and tells nothing more.
    // The list object stays the same one: the window of all questions shows it.
    try {
        EditedList stored;
        stored.open(selectedList().FileName);
        *m_questions = std::move(stored);
    } catch (const EVelmoError &) {
    }
    m_currentIndex = m_questions->count() == 0 ? -1 : std::clamp(m_currentIndex, 0, int(m_questions->count()) - 1);
}

void EditorWindow::previewQuestion()
{
    TVQuery question;
    if (!readCurrentQuestion(question))
        return;
    PreviewWindow form(this);
    {
        SceneCanvas canvas(&form.sceneView->m_picture, m_artwork);
        DrawScene(canvas, question);
        DrawAnswers(canvas, question, question.Answers, NoAnswer);
    }
    execModal(form);
}

void EditorWindow::showAllQuestions()
{
    if (listCombo->currentIndex() < 0)
        return;
    AllQuestionsDialog form(*this);
    execModal(form);
    // The main window goes on at the question the table was at.
    const int row = form.currentRow();
    if (row >= 0 && row < m_questions->count())
        m_currentIndex = row;
    showCurrentQuestion();
}
