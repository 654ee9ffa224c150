// The main window's operations on the questions of the selected list.
#include "editor/EditorWindow.h"
#include "editor/AllQuestionsDialog.h"
#include "editor/FormUtils.h"
#include "editor/PreviewWindow.h"
#include "editor/QuestionDialog.h"
#include "editor/TrashDialog.h"
#include "platform/Messages.h"
#include "scene/QuestionScene.h"
#include "store/ListStore.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

void EditorWindow::addQuestion()
{
    // -1 tells editQuestion that this is a new question: nothing is read, and the result is added.
    editQuestion(-1);
}

void EditorWindow::editCurrentQuestion()
{
    editQuestion(m_document->current());
}

// A read error becomes a warning and false, so callers only need to return.
bool EditorWindow::readQuestion(int number, Question &question)
{
    try {
        m_document->questions().readQuestion(number, question);
        return true;
    } catch (const VelmoError &error) {
        showWarning(error.message());
        return false;
    }
}

void EditorWindow::editQuestion(int number)
{
    Question question;
    // Only an existing question is read, and a failed read stops before the dialog opens.
    if (number >= 0 && !readQuestion(number, question))
        return;
    QuestionDialog form(m_artwork, this);
    if (number < 0) {
        // A new question starts with the default picture.
        form.setDefaultPicture();
    } else {
        form.questionEdit->setText(question.text);
        form.m_usesDefaultPicture = question.defPicture;
        if (question.defPicture) {
            form.setDefaultPicture();
        } else {
            form.m_picture = question.picture;
            form.clearPictureButton->setEnabled(true);
            form.drawPictureThumbnail();
        }
        // A question without answers comes only from a foreign file: an empty correct answer.
        form.rightAnswerEdit->setText(question.answers.value(0));
        form.setWrongAnswers(question.answers);
    }
    if (execModal(form) != QDialog::Accepted)
        return;

    Question edited;
    form.makeQuestion(edited);
    // The sign of number decides the outcome: below zero the result is added as a new question,
    // otherwise it replaces question number.
    if (number < 0)
        m_document->add(edited);
    else
        m_document->change(number, edited);
}

void EditorWindow::deleteCurrentQuestion()
{
    // remove takes a list of numbers; here it gets one, the current question.
    m_document->remove({m_document->current()});
}

void EditorWindow::restoreLastDeleted()
{
    m_document->undo();
}

void EditorWindow::showTrash()
{
    TrashDialog form(*m_document, this);
    execModal(form);
}

void EditorWindow::previewQuestion()
{
    Question question;
    if (!readQuestion(m_document->current(), question))
        return;
    PreviewWindow form(this);
    {
        // The canvas lives only inside this block, so its drawing into the scene's picture ends
        // before the window is shown.
        SceneCanvas canvas(&form.sceneView->m_picture, m_artwork);
        drawScene(canvas, question);
        drawAnswers(canvas, question, question.answers, NoAnswer);
        form.sceneView->describeQuestion(canvas, question);
    }
    execModal(form);
}

void EditorWindow::showAllQuestions()
{
    if (!m_document->hasList())
        return;
    AllQuestionsDialog form(*m_document, m_artwork, this);
    // An edit request from the table goes to editQuestion with that row's number.
    connect(&form, &AllQuestionsDialog::editRequested, this, &EditorWindow::editQuestion);
    // Ctrl+P in the table prints the questions selected there.
    auto *print = new QAction(&form);
    print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    form.addAction(print);
    connect(print, &QAction::triggered, this, [&] {
        // The selection is stored first because printList takes it through selectionToPrint.
        rememberSelection(form);
        printList(true);
    });
    execModal(form);
    // The selection is stored again on close, so a later print uses the table's last selection.
    rememberSelection(form);
    // The main window goes on at the question the table was at.
    const int row = form.currentRow();
    // A row outside the list, for example -1 or a row past the end after deletions, leaves the
    // window at the current question.
    m_document->goTo(row >= 0 && row < m_document->count() ? row : m_document->current());
}
