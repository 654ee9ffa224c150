#pragma once
#include "editor/Modal.h"
#include "store/VClasses.h"
#include <QDialog>
#include <QImage>
#include <QList>
#include <optional>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class PictureView;

// The question dialog: one question's text, correct answer, one to four wrong
// answers and picture, with a live shrunk preview of the scene. It stores nothing
// itself: the main window fills it before showing it and reads it after OK.
class QuestionDialog : public QDialog
{
    Q_OBJECT
public:
    explicit QuestionDialog(QWidget *parent = nullptr);
    ~QuestionDialog() override;

    QFrame *scenePanel;
    PictureView *sceneView;
    QLabel *noFitLabel; // under the preview while some text does not fit the scene
    QGroupBox *pictureGroup;
    QFrame *thumbnailPanel;
    PictureView *thumbnailView;
    QPushButton *choosePictureButton;
    QPushButton *clearPictureButton;
    QGroupBox *questionGroup;
    QLineEdit *questionEdit;
    QGroupBox *rightAnswerGroup;
    QLineEdit *rightAnswerEdit;
    QGroupBox *wrongAnswersBox;
    QGroupBox *wrongAnswerButtonsBox;
    QPushButton *addWrongAnswerButton;
    QPushButton *removeWrongAnswerButton;
    QPushButton *previewButton;
    QPushButton *saveButton;
    QPushButton *cancelButton;
    FileDialogRequest pictureDialog;

    bool FDefPicture = true;
    QImage FPicture;
    QImage FSceneBmp;   // the scene at full size, composed for the preview and the fit test
    QImage FPreviewBmp; // the scene shrunk to sceneView

    // Filling and reading, used by the main window.
    void SetDefaultPicture();
    void DrawPictureThumb();
    void SetWrongAnswers(const TStrLst &Answers);
    TStrLst GetAnswers() const;
    // The edited question as a free-standing TVQuery (the main window stores it so too).
    void MakeQuestion(TVQuery &Q) const;

    void UpdateSaveButton();
    int WrongAnswerCount() const;
    QList<QLineEdit *> WrongAnswerEdits() const;
    void ArrangeWrongAnswers();
    void UpdateWrongAnswerButtons();
    void AddWrongAnswer(const QString &Value);
    void RemoveWrongAnswers(bool All);
    void answerEdited(QLineEdit *Sender);
    static bool AnswersDistinct(const TStrLst &Answers);
    void UpdatePreview();
    // Whether the question differs from the one the dialog was shown with.
    bool QuestionChanged() const;

    void initialise();
    void refreshOnShow();
    void releaseResources();
    bool checkBeforeSave();
    void questionEdited();
    void addEmptyWrongAnswer();
    void removeLastWrongAnswer();
    void choosePicture();
    void clearPicture();
    void previewQuestion();

    void done(int result) override;
    // Esc, "Отмена" and the close box: after changes, asks whether to save them.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void UpdateTabOrder();
    bool KeepPictureDespite(const QStringList &Warnings);

    std::optional<TVQuery> FShownQuestion; // as filled by the main window
};
