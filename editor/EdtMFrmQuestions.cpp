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
#include <memory>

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
        const TVQuery *Q = FQuestions->Items(FCurIndex);
        form.EdtQText->setText(Q->Text);
        form.FDefPicture = Q->DefPicture;
        if (Q->DefPicture) {
            form.SetDefaultPicture();
        } else {
            form.FPicture = Q->Picture;
            form.BtnDfBmp->setEnabled(true);
            form.DrawPictureThumb();
        }
        // A question without answers comes only from a foreign file: an empty correct answer.
        form.EdtAwr->setText(Q->Answers.value(0));
        form.SetWrongAnswers(Q->Answers);
    }
    if (ExecModal(form) != QDialog::Accepted)
        return;

    const int list = CBTKind->currentIndex();
    if (Index < 0) {
        auto *Q = new TVQuery(FQuestions.get());
        form.MakeQuestion(*Q);
        // A question whose append failed stays in the open list, current, so the
        // author's text is not lost; the file keeps what it held.
        FCurIndex = FQuestions->Count() - 1;
        try {
            AddQuestion(list, *Q);
        } catch (const EVelmoError &error) {
            ShowWarning(error.Message());
        }
    } else {
        // Back to the standard picture: the old picture stays, neither drawn nor stored.
        form.MakeQuestion(*FQuestions->Items(FCurIndex));
        try {
            SaveQuestions(list, *FQuestions);
        } catch (const EVelmoError &error) {
            StoreFailed(error);
        }
    }
    ShowCurrentQuestion();
}

void TEdtMForm::BBtnDelClick()
{
    FQuestions->Delete(FCurIndex);
    try {
        SaveQuestions(CBTKind->currentIndex(), *FQuestions);
    } catch (const EVelmoError &error) {
        StoreFailed(error);
    }
    if (FQuestions->Count() == 0)
        FCurIndex = -1;
    else if (FCurIndex > FQuestions->Count() - 1)
        FCurIndex = FQuestions->Count() - 1;
    ShowCurrentQuestion();
}

void TEdtMForm::StoreFailed(const EVelmoError &error)
{
    ShowWarning(error.Message());
    // The file's failure was just told: a reload that fails too keeps the list in
    // memory and tells nothing more.
    try {
        auto stored = std::make_unique<TVQLst>();
        LoadQuestions(CBTKind->currentIndex(), *stored);
        FQuestions = std::move(stored);
    } catch (const EVelmoError &) {
    }
    FCurIndex = FQuestions->Count() == 0 ? -1 : std::clamp(FCurIndex, 0, FQuestions->Count() - 1);
}

void TEdtMForm::BBtnShPrevClick()
{
    TPrevForm form(this);
    {
        const TVQuery *Q = FQuestions->Items(FCurIndex);
        QPainter canvas(&form.ImgMain->Picture);
        DrawScene(canvas, *Q);
        DrawAnswers(canvas, *Q, Q->Answers, NoAnswer);
    }
    ExecModal(form);
}
