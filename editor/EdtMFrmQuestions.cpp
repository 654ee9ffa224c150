// The main window's operations on the questions of the selected list.
#include "editor/EdtMFrm.h"
#include "editor/FormUtils.h"
#include "editor/PrevFrm.h"
#include "editor/QEdtFrm.h"
#include "platform/Messages.h"
#include "scene/VlmUtils.h"
#include "store/VEdUtils.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

void TEdtMForm::BBtnAddClick()
{
    EditQuestion(-1);
}

void TEdtMForm::BBtnEdtClick()
{
    EditQuestion(FCurIndex);
}

void TEdtMForm::EditQuestion(int Index)
{
    TQEdtForm form(this);
    if (Index < 0) {
        form.SetDefaultPicture();
    } else {
        const TVQuery &Q = QueryAt(FQuestions, FCurIndex);
        form.EdtQText->setText(Q.Text);
        form.FDefPicture = Q.DefPicture;
        if (Q.DefPicture) {
            form.SetDefaultPicture();
        } else {
            form.FPicture = Q.Picture;
            form.BtnDfBmp->setEnabled(true);
            form.DrawPictureThumb();
        }
        // A question without answers comes only from a foreign file: an empty correct answer.
        form.EdtAwr->setText(Q.Answers.value(0));
        form.SetWrongAnswers(Q.Answers);
    }
    if (ExecModal(form) != QDialog::Accepted)
        return;

    const int list = CBTKind->currentIndex();
    if (Index < 0) {
        TVQuery &Q = FQuestions.emplace_back();
        form.MakeQuestion(Q);
        // A question whose append failed stays in the open list, current, so the
        // author's text is not lost; the file keeps what it held.
        FCurIndex = int(FQuestions.size()) - 1;
        try {
            FStore.AddQuestion(list, Q);
        } catch (const EVelmoError &error) {
            ShowWarning(error.Message());
        }
    } else {
        // Back to the standard picture: the old picture stays, neither drawn nor stored.
        form.MakeQuestion(QueryAt(FQuestions, FCurIndex));
        try {
            FStore.SaveQuestions(list, FQuestions);
        } catch (const EVelmoError &error) {
            StoreFailed(error);
        }
    }
    ShowCurrentQuestion();
}

void TEdtMForm::BBtnDelClick()
{
    QueryAt(FQuestions, FCurIndex); // a bad index is a fault of the program: reported, nothing removed
    FQuestions.removeAt(FCurIndex);
    try {
        FStore.SaveQuestions(CBTKind->currentIndex(), FQuestions);
    } catch (const EVelmoError &error) {
        StoreFailed(error);
    }
    if (FQuestions.isEmpty())
        FCurIndex = -1;
    else if (FCurIndex > FQuestions.size() - 1)
        FCurIndex = int(FQuestions.size()) - 1;
    ShowCurrentQuestion();
}

void TEdtMForm::StoreFailed(const EVelmoError &error)
{
    ShowWarning(error.Message());
    // The file's failure was just told: a reload that fails too keeps the list in
    // memory and tells nothing more.
    try {
        QList<TVQuery> stored;
        FStore.LoadQuestions(CBTKind->currentIndex(), stored);
        FQuestions = std::move(stored);
    } catch (const EVelmoError &) {
    }
    FCurIndex = FQuestions.isEmpty() ? -1 : std::clamp(FCurIndex, 0, int(FQuestions.size()) - 1);
}

void TEdtMForm::BBtnShPrevClick()
{
    TPrevForm form(this);
    {
        const TVQuery &Q = QueryAt(FQuestions, FCurIndex);
        QPainter canvas(&form.ImgMain->Picture);
        DrawScene(canvas, Q);
        DrawAnswers(canvas, Q, Q.Answers, NoAnswer);
    }
    ExecModal(form);
}
