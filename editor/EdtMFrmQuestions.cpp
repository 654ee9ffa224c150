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

bool TEdtMForm::ReadCurrentQuestion(TVQuery &Q)
{
    try {
        FQuestions->ReadQuestion(FCurIndex, Q);
        return true;
    } catch (const EVelmoError &error) {
        ShowWarning(error.Message());
        return false;
    }
}

void TEdtMForm::EditQuestion(int Index)
{
    TVQuery Q;
    if (Index >= 0 && !ReadCurrentQuestion(Q))
        return;
    TQEdtForm form(this);
    if (Index < 0) {
        form.SetDefaultPicture();
    } else {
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

void TEdtMForm::BBtnDelClick()
{
    try {
        FQuestions->Delete(FCurIndex, SelectedList().Info);
    } catch (const EVelmoError &error) {
        StoreFailed(error);
    }
    if (FQuestions->Count() == 0)
        FCurIndex = -1;
    else if (FCurIndex > FQuestions->Count() - 1)
        FCurIndex = int(FQuestions->Count()) - 1;
    ShowCurrentQuestion();
}

void TEdtMForm::StoreFailed(const EVelmoError &error)
{
    ShowWarning(error.Message());
    // The file's failure was just told: a reload that fails too keeps the list in
    // memory and tells nothing more.
    try {
        auto stored = std::make_unique<TEditedList>();
        stored->Open(SelectedList().FileName);
        FQuestions = std::move(stored);
    } catch (const EVelmoError &) {
    }
    FCurIndex = FQuestions->Count() == 0 ? -1 : std::clamp(FCurIndex, 0, int(FQuestions->Count()) - 1);
}

void TEdtMForm::BBtnShPrevClick()
{
    TVQuery Q;
    if (!ReadCurrentQuestion(Q))
        return;
    TPrevForm form(this);
    {
        QPainter canvas(&form.ImgMain->Picture);
        DrawScene(canvas, Q);
        DrawAnswers(canvas, Q, Q.Answers, NoAnswer);
    }
    ExecModal(form);
}
