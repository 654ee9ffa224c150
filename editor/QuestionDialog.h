#pragma once
#include "editor/Modal.h"
#include "store/Question.h"
#include <QDialog>
#include <QImage>
#include <QList>
#include <optional>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class PictureView;
class SceneView;
class SceneArtwork;

// The question dialog: one question's text, correct answer, one to four wrong
// answers and picture, with a live shrunk preview of the scene. It stores nothing
// itself: the main window fills it before showing it and reads it after OK.
class QuestionDialog : public QDialog
{
    Q_OBJECT
public:
    // The preview and the fit test draw with artwork.
    explicit QuestionDialog(SceneArtwork &artwork, QWidget *parent = nullptr);
    ~QuestionDialog() override;

    QFrame *scenePanel;
    SceneView *sceneView;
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
    // Below the original controls: the question's text wrapped, whole, and edited
    // there as in questionEdit (still one line: a line break becomes a space).
    QFrame *wholeTextStrip;
    QGroupBox *wholeTextGroup;
    QPlainTextEdit *wholeTextEdit;
    FileDialogRequest pictureDialog;

    bool m_usesDefaultPicture = true;
    QImage m_picture;
    QImage m_scene;   // the scene at full size, composed for the preview and the fit test
    QImage m_preview; // the scene shrunk to sceneView

    // Filling and reading, used by the main window.
    void setDefaultPicture();
    void drawPictureThumbnail();
    void setWrongAnswers(const QStringList &answers);
    QStringList answers() const;
    // The edited question as a free-standing Question (the main window stores it so too).
    void makeQuestion(Question &question) const;

    void updateSaveButton();
    int wrongAnswerCount() const;
    QList<QLineEdit *> wrongAnswerEdits() const;
    void arrangeWrongAnswers();
    void updateWrongAnswerButtons();
    void addWrongAnswer(const QString &value);
    void removeWrongAnswers(bool all);
    void answerEdited(QLineEdit *edit);
    static bool answersDistinct(const QStringList &answers);
    void updatePreview();
    // Whether the question differs from the one the dialog was shown with.
    bool questionChanged() const;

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
    void updateTabOrder();
    void createWholeTextStrip();
    // Shows questionEdit's text in wholeTextEdit, and the other way round.
    void showWholeText();
    void wholeTextEdited();
    bool keepPictureDespite(const QStringList &warnings);

    SceneArtwork &m_artwork;
    std::optional<Question> m_shownQuestion; // as filled by the main window
    bool m_syncingText = false;
};
