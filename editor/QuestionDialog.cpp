/*
 * Runs the editor's question dialog, which edits one question's text, right answer, up to
 * MaxWrongAnswers wrong answers and picture. After each change it redraws a scaled preview of the
 * pupil's scene. The wrong-answer edits are created and deleted at run time as direct children of
 * wrongAnswersBox, and wrongAnswerEdits() finds them there, so the box is their only list. Each
 * text handler cleans its text with makeStorable, then updates the save button and the preview.
 * Nothing is composed until the first show makes sceneView visible. That show also records
 * m_shownQuestion, which Cancel compares against to decide whether to ask about saving.
 */
#include "editor/QuestionDialog.h"
#include "editor/FormUtils.h"
#include "picture/PictureImport.h"
#include "editor/Glyphs.h"
#include "editor/PreviewWindow.h"
#include "platform/Messages.h"
#include "platform/VelmoError.h"
#include "scene/QuestionScene.h"
#include "store/QuestionRules.h"
#include "ui/GroupBox.h"
#include "scene/Transparency.h"

#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <new>

namespace {

constexpr int ClientWidth = 760;
constexpr int ClientHeight = 530;
constexpr int EditHeight = 21;
constexpr int WrongAnswerGap = 8;    // between the wrong-answer edits and at the group's sides
constexpr int WrongAnswerMargins = 24; // of the group box, counted once for a half-width edit
constexpr int ThumbMargin = 8;       // the thumbnail is fitted into its box less this
constexpr int NoFitTop = 315;        // the line between the preview and the question's group
// The strip below the original controls, with the question's text whole.
constexpr int WholeTextLines = 5;    // 400 wide letters wrap into five lines
// This is added to the height of the five text lines to allow for the edit's frame and margins.
constexpr int WholeTextFramePixels = 8;

const QString NoFitMessage = QStringLiteral("Текст не помещается.");
const QString CannotSaveYetMessage = QStringLiteral("Вопрос нельзя сохранить: заполните текст вопроса, правильный ответ\r\n"
                                                    "и все варианты неправильных ответов (нужен хотя бы один).");

QString quote(const QString &text)
{
    return QStringLiteral("«%1»").arg(text);
}

// "«a», «A» и «a »": the answers of one group as the author typed them.
QString enumerated(const QStringList &answers)
{
    QStringList quoted;
    for (const QString &a : answers)
        quoted << quote(a);
    // Each group that reaches here holds at least two answers, so takeLast always finds one.
    // Commas go between the earlier answers and "и" before the last.
    const QString last = quoted.takeLast();
    return quoted.isEmpty() ? last : quoted.join(QStringLiteral(", ")) + QStringLiteral(" и ") + last;
}

// Names each group of answers that read alike (the rules' LookAlikeAnswer), "; " between groups.
QString lookAlikeGroups(const QStringList &answers)
{
    QList<int> firsts;
    QList<QStringList> groups;
    // The question text is passed empty, so only the answer rules report. Each LookAlikeAnswer
    // problem names an answer (answer) and the answer it reads like (sameAs).
    for (const RuleProblem &p : questionProblems(QString(), answers)) {
        if (p.rule != Rule::LookAlikeAnswer)
            continue;
        // Groups are keyed by sameAs. For example, answers [a, A, b, a ] with 1 and 3 reported as
        // like 0 give a single group «a», «A» and «a ».
        qsizetype group = firsts.indexOf(p.sameAs);
        if (group < 0) {
            firsts << p.sameAs;
            groups << QStringList{answers[p.sameAs]};
            group = groups.size() - 1;
        }
        groups[group] << answers[p.answer];
    }
    QStringList named;
    for (const QStringList &g : groups)
        named << enumerated(g);
    return named.join(QStringLiteral("; "));
}

// The background of the standard picture, left out of its thumbnail.
const QRgb DefPictureBackground = qRgb(246, 229, 183);

QGroupBox *makeGroup(const QString &title, QWidget *parent, const char *name, int left, int top, int width,
                     int height)
{
    auto *group = new GroupBox(parent);
    group->setTitle(title);
    return place(group, name, left, top, width, height);
}

QFrame *makeLoweredPanel(QWidget *parent, const char *name, int left, int top, int width, int height)
{
    QFrame *panel = place(new QFrame(parent), name, left, top, width, height);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(1);
    return panel;
}

// A wrapping field for a one-line text: Enter is the dialog's (it saves), Tab
// moves on, and the text shows whole however long it is.
class WrappingLineEdit : public QPlainTextEdit
{
public:
    explicit WrappingLineEdit(QWidget *parent) : QPlainTextEdit(parent)
    {
        // Tab moves the focus instead of being typed into the text.
        setTabChangesFocus(true);
        setLineWrapMode(QPlainTextEdit::WidgetWidth);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            event->ignore(); // to the dialog, whose default button saves
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }
};

} // namespace

// Lays out the fixed dialog and stops every button except Сохранить from taking Enter. It then
// adds the whole-text strip below, connects the handlers and sets the tab order. The scene view
// stays hidden until the dialog is shown.
QuestionDialog::QuestionDialog(SceneArtwork &artwork, QWidget *parent)
    : QDialog(parent, fixedDialogFlags(true)), m_artwork(artwork)
{
    setObjectName(QStringLiteral("QuestionDialog"));
    setWindowTitle(QStringLiteral("Редактор вопросов"));
    // The caption is the main window's; screen readers tell the two apart by this.
    setAccessibleName(QStringLiteral("Редактор вопросов: вопрос"));
    setFont(pixelFont(QStringLiteral("Verdana"), FormFontPixels));

    scenePanel = makeLoweredPanel(this, "scenePanel", 8, 10, 488, 304);
    sceneView = place(new SceneView(scenePanel), "sceneView", 2, 2, 484, 300);
    // Kept hidden so that updatePreview composes nothing while the caller fills in the edits;
    // refreshOnShow shows it.
    sceneView->hide();
    noFitLabel = placeLabel(new QLabel(NoFitMessage, this), "noFitLabel", 8, NoFitTop);
    QPalette noFitPalette = noFitLabel->palette();
    noFitPalette.setColor(QPalette::WindowText, Qt::red);
    noFitLabel->setPalette(noFitPalette);
    // updatePreview shows this label only while the question does not fit the scene.
    noFitLabel->hide();

    pictureGroup = makeGroup(QStringLiteral("Картинка"), this, "pictureGroup", 528, 8, 220, 313);
    thumbnailPanel = makeLoweredPanel(pictureGroup, "thumbnailPanel", 8, 20, 204, 254);
    thumbnailView = place(new PictureView(thumbnailPanel), "thumbnailView", 2, 2, 200, 250);
    choosePictureButton = place(new QPushButton(QStringLiteral("Выбор картинки"), pictureGroup), "choosePictureButton", 8, 280, 121, 25);
    clearPictureButton = place(new QPushButton(QStringLiteral("Очистить"), pictureGroup), "clearPictureButton", 136, 280, 75, 25);
    clearPictureButton->setToolTip(QStringLiteral("Восстановить стандартную картинку"));
    // Enabled only while the author's own picture replaces the default one.
    clearPictureButton->setEnabled(false);

    questionGroup = makeGroup(QStringLiteral("Вопрос"), this, "questionGroup", 8, 328, 512, 65);
    questionEdit = place(new QLineEdit(questionGroup), "questionEdit", 8, 24, 496, EditHeight);
    rightAnswerGroup = makeGroup(QStringLiteral("Правильный ответ"), this, "rightAnswerGroup", 528, 328, 224, 65);
    rightAnswerEdit = place(new QLineEdit(rightAnswerGroup), "rightAnswerEdit", 8, 24, 208, EditHeight);

    wrongAnswersBox = makeGroup(QStringLiteral("Варианты неправильных ответов"), this, "wrongAnswersBox", 8, 400, 624, 73);
    wrongAnswerButtonsBox = makeGroup(QString(), this, "wrongAnswerButtonsBox", 639, 400, 113, 73);
    addWrongAnswerButton = place(new QPushButton(QStringLiteral("Добавить"), wrongAnswerButtonsBox), "addWrongAnswerButton", 8, 10, 97, 25);
    addWrongAnswerButton->setToolTip(QStringLiteral("Добавить вариант ответа"));
    addWrongAnswerButton->setIcon(glyphIcon(QStringLiteral("BitBtnInc")));
    removeWrongAnswerButton = place(new QPushButton(QStringLiteral("Удалить"), wrongAnswerButtonsBox), "removeWrongAnswerButton", 8, 42, 97, 25);
    removeWrongAnswerButton->setToolTip(QStringLiteral("Удалить вариант ответа"));
    removeWrongAnswerButton->setIcon(glyphIcon(QStringLiteral("BitBtnDec")));

    previewButton = place(new QPushButton(QStringLiteral("Предварительный просмотр"), this), "previewButton", 8, 489, 225, 25);
    saveButton = place(new QPushButton(QStringLiteral("Сохранить"), this), "saveButton", 557, 489, 89, 25);
    saveButton->setDefault(true);
    // Stays off until updateSaveButton finds the required texts filled.
    saveButton->setEnabled(false);
    cancelButton = place(new QPushButton(QStringLiteral("Отмена"), this), "cancelButton", 664, 489, 89, 25);

    pictureDialog.mode = FileDialogRequest::Open;
    pictureDialog.picturePreview = true;
    pictureDialog.filter = QStringLiteral("All (*.bmp;*.dib;*.jpg;*.jpeg;*.gif;*.png)|*.bmp;*.dib;*.jpg;*.jpeg;*.gif;*.png|"
                                       "Bitmaps (*.bmp;*.dib)|*.bmp;*.dib|JPEG Image File (*.jpg;*.jpeg)|*.jpg;*.jpeg|"
                                       "GIF Image File (*.gif)|*.gif|PNG Image File (*.png)|*.png");

    // Enter means "Сохранить" wherever the focus is: no other button takes it over
    // while it has the focus (the picture button would otherwise reopen its dialog).
    for (QPushButton *button : {choosePictureButton, clearPictureButton, addWrongAnswerButton, removeWrongAnswerButton, previewButton, cancelButton})
        button->setAutoDefault(false);

    // The strip must exist before updateTabOrder, which puts wholeTextEdit last.
    createWholeTextStrip();
    connect(questionEdit, &QLineEdit::textChanged, this, &QuestionDialog::questionEdited);
    connect(choosePictureButton, &QPushButton::clicked, this, &QuestionDialog::choosePicture);
    connect(clearPictureButton, &QPushButton::clicked, this, &QuestionDialog::clearPicture);
    connect(addWrongAnswerButton, &QPushButton::clicked, this, &QuestionDialog::addEmptyWrongAnswer);
    connect(removeWrongAnswerButton, &QPushButton::clicked, this, &QuestionDialog::removeLastWrongAnswer);
    connect(previewButton, &QPushButton::clicked, this, &QuestionDialog::previewQuestion);
    connect(saveButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    updateTabOrder();
    initialise();
}

void QuestionDialog::createWholeTextStrip()
{
    wholeTextEdit = new WrappingLineEdit(this); // with the dialog's font, measured below
    wholeTextEdit->setObjectName(QStringLiteral("wholeTextEdit"));
    // With a line spacing of 15 pixels, this gives 15 * 5 + 8 = 83 pixels for the edit and 111 for
    // its group.
    const int editHeight = wholeTextEdit->fontMetrics().lineSpacing() * WholeTextLines + WholeTextFramePixels;
    const int groupHeight = editHeight + 28;
    // Placed at the bottom of the original client area, so the dialog grows downwards by the
    // strip's height.
    wholeTextStrip = place(new QFrame(this), "wholeTextStrip", 0, ClientHeight, ClientWidth, groupHeight + 8);
    wholeTextGroup = makeGroup(QStringLiteral("Вопрос целиком"), wholeTextStrip, "wholeTextGroup", 8, 0, ClientWidth - 16,
                               groupHeight);
    // The edit was created with the dialog as parent so its font could be measured first; it moves
    // into the group once the group exists.
    wholeTextEdit->setParent(wholeTextGroup);
    place(wholeTextEdit, "wholeTextEdit", 8, 20, ClientWidth - 32, editHeight);
    wholeTextEdit->setToolTip(QStringLiteral("Текст вопроса целиком; он хранится одной строкой"));
    setFixedSize(ClientWidth, ClientHeight + wholeTextStrip->height());
    connect(wholeTextEdit, &QPlainTextEdit::textChanged, this, &QuestionDialog::wholeTextEdited);
}

// Copies questionEdit's text into the wrapping field and keeps the cursor where it was, or at the
// end if the text got shorter (a cursor at 40 in a text now 30 long lands at 30). m_syncingText
// stops wholeTextEdited from treating this as typing.
void QuestionDialog::showWholeText()
{
    // Equal texts end the round trip that wholeTextEdited starts.
    if (wholeTextEdit->toPlainText() == questionEdit->text())
        return;
    m_syncingText = true;
    QTextCursor cursor = wholeTextEdit->textCursor();
    const int position = cursor.position();
    wholeTextEdit->setPlainText(questionEdit->text());
    cursor = wholeTextEdit->textCursor();
    cursor.setPosition(std::min(position, int(questionEdit->text().size())));
    wholeTextEdit->setTextCursor(cursor);
    m_syncingText = false;
}

void QuestionDialog::wholeTextEdited()
{
    if (m_syncingText)
        return;
    // questionEdit cleans the text as it cleans what is typed into it; the cleaned
    // text comes back here.
    const QString typed = wholeTextEdit->toPlainText();
    // Only a real difference is passed on, since setText fires questionEdited.
    if (typed != questionEdit->text())
        questionEdit->setText(typed);
    // Runs again because questionEdit may have cleaned the text or cut it to its maximum length,
    // and that result must show here too.
    showWholeText();
}

QuestionDialog::~QuestionDialog()
{
    releaseResources();
}

void QuestionDialog::initialise()
{
    questionEdit->setMaxLength(MaxQuestionTextLength);
    rightAnswerEdit->setMaxLength(MaxAnswerLength);
    // The right answer's handler is connected here; each wrong-answer edit gets its own handler in
    // addWrongAnswer.
    connect(rightAnswerEdit, &QLineEdit::textChanged, this, [this] { answerEdited(rightAnswerEdit); });
    m_picture = QImage();
    // m_scene is drawn at full scene size and then scaled into m_preview, which has the size of
    // sceneView.
    m_scene = QImage(SceneWidth, SceneHeight, QImage::Format_RGB888);
    m_scene.fill(Qt::white);
    m_preview = QImage(sceneView->width(), sceneView->height(), QImage::Format_RGB888);
    m_preview.fill(Qt::white);
    thumbnailView->m_picture = QImage(thumbnailView->width(), thumbnailView->height(), QImage::Format_RGB888);
    thumbnailView->m_picture.fill(Qt::white);
}

void QuestionDialog::releaseResources()
{
    // The images go with the dialog; the wrong-answer edits with wrongAnswersBox.
}

void QuestionDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    refreshOnShow();
}

void QuestionDialog::refreshOnShow()
{
    updateWrongAnswerButtons();
    updateSaveButton();
    sceneView->show();
    updatePreview();
    if (!m_shownQuestion) { // a window shown again after minimising keeps what it was shown with
        m_shownQuestion.emplace();
        makeQuestion(*m_shownQuestion);
    }
}

void QuestionDialog::done(int result)
{
    // Every accept goes through these checks, whether it comes from Сохранить, from Enter or from
    // the Yes answer in reject. If a check fails, the dialog stays open.
    if (result == QDialog::Accepted && !checkBeforeSave())
        return;
    QDialog::done(result);
}

bool QuestionDialog::questionChanged() const
{
    // Before the first show nothing has been recorded, so nothing counts as changed.
    if (!m_shownQuestion)
        return false;
    Question question;
    makeQuestion(question);
    // Both questions are built by makeQuestion with trimmed texts, so spaces added at the ends
    // count as no change.
    return !(question == *m_shownQuestion);
}

void QuestionDialog::reject()
{
    // Esc, Отмена and closing the window all arrive here.
    if (!questionChanged()) {
        QDialog::reject();
        return;
    }
    switch (askYesNoCancel(QStringLiteral("Сохранить изменения?"))) {
    case MsgChoice::Yes:
        // Saved as "Сохранить" saves, through its checks; a question that cannot
        // be saved yet keeps the dialog open and says why.
        if (saveButton->isEnabled())
            accept();
        else
            showNotice(CannotSaveYetMessage);
        break;
    case MsgChoice::No:
        QDialog::reject();
        break;
    case MsgChoice::Cancel:
        break;
    }
}

// ---------------------------------------------------------------------------
// The edited question

void QuestionDialog::makeQuestion(Question &question) const
{
    // Spaces at the ends of a text show nowhere: the question keeps none.
    question.text = questionEdit->text().trimmed();
    question.defPicture = m_usesDefaultPicture;
    // With the default picture, question.picture is left as the caller passed it.
    if (!m_usesDefaultPicture)
        question.picture = m_picture;
    question.answers.clear();
    for (const QString &answer : answers())
        question.answers << answer.trimmed();
}

QStringList QuestionDialog::answers() const
{
    QStringList answers;
    // Index 0 is the right answer and the wrong answers follow; setWrongAnswers relies on this
    // order and skips index 0.
    answers << rightAnswerEdit->text();
    for (const QLineEdit *edit : wrongAnswerEdits())
        answers << edit->text();
    return answers;
}

bool QuestionDialog::answersDistinct(const QStringList &answers)
{
    // Only the DuplicateAnswer rule counts here; answers that merely read alike are checked in
    // checkBeforeSave.
    return !breaks(questionProblems(QString(), answers), Rule::DuplicateAnswer);
}

void QuestionDialog::updateSaveButton()
{
    // The texts the question rules want filled; equal answers are told of on saving,
    // and what the edits cannot hold never gets into them.
    const RuleProblems problems = questionProblems(questionEdit->text(), answers());
    // A question and a right answer with no wrong answer break NoWrongAnswer, so the button stays
    // off.
    saveButton->setEnabled(!breaks(problems, Rule::Empty) && !breaks(problems, Rule::NoWrongAnswer));
}

void QuestionDialog::updatePreview()
{
    if (sceneView->isHidden())
        return; // filling the dialog composes nothing
    Question question;
    makeQuestion(question);
    bool fits = true;
    {
        SceneCanvas canvas(&m_scene, m_artwork);
        drawScene(canvas, question);
        drawAnswers(canvas, question, question.answers, NoAnswer);
        fits = questionFits(canvas, question); // wraps the texts again, without drawing
        sceneView->describeQuestion(canvas, question);
    }
    // The full-size scene is scaled into the smaller preview image that sceneView shows.
    stretchBitmap(m_scene, m_preview);
    sceneView->m_picture = m_preview;
    sceneView->update();
    noFitLabel->setVisible(!fits);
}

bool QuestionDialog::checkBeforeSave()
{
    // The answers are checked as typed, untrimmed, so the notice quotes them as the author sees
    // them.
    const QStringList typed = answers();
    if (!answersDistinct(typed)) {
        showNotice(QStringLiteral("Некоторые варианты ответов совпадают."));
        return false;
    }
    Question question;
    makeQuestion(question);
    // A text of spaces alone would be stored empty.
    if (breaks(questionProblems(question.text, question.answers), Rule::Empty)) {
        showNotice(CannotSaveYetMessage);
        return false;
    }
    // Answers that differ only in letter case or spaces give the pupil two cards reading the same.
    const QString alike = lookAlikeGroups(typed);
    if (!alike.isEmpty()) {
        showNotice(QStringLiteral("Некоторые варианты ответов совпадают: %1.\r\n"
                                  "Большие и маленькие буквы не различаются, пробелы по краям не в счёт, "
                                  "а несколько пробелов подряд считаются одним.")
                       .arg(alike));
        return false;
    }
    // The fit is measured on the trimmed question that will be stored.
    SceneCanvas canvas(&m_scene, m_artwork);
    if (!questionFits(canvas, question)) {
        showNotice(NoFitMessage);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Texts

void QuestionDialog::questionEdited()
{
    // makeStorable reports that it changed the text, which fired this handler again. The outer
    // call then stops and leaves the work to the inner call.
    if (makeStorable(questionEdit))
        return; // the handler ran again for the cleaned text
    showWholeText();
    updateSaveButton();
    updatePreview();
}

void QuestionDialog::answerEdited(QLineEdit *edit)
{
    if (makeStorable(edit, QString(AnswerSeparator)))
        return; // the handler ran again for the cleaned text
    updateSaveButton();
    updatePreview();
}

// ---------------------------------------------------------------------------
// Wrong answers

QList<QLineEdit *> QuestionDialog::wrongAnswerEdits() const
{
    // The box holds the edits themselves; deleting an edit removes it from this list.
    return wrongAnswersBox->findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly);
}

int QuestionDialog::wrongAnswerCount() const
{
    return int(wrongAnswerEdits().size());
}

void QuestionDialog::arrangeWrongAnswers()
{
    const QList<QLineEdit *> edits = wrongAnswerEdits();
    const int n = int(edits.size());
    if (n == 0)
        return;
    const int groupWidth = wrongAnswersBox->width();
    // With a 624-wide box and 3 edits, each edit gets (624 - 32) / 3 = 197 pixels. Half is (624 -
    // 24) / 2 = 300, so 197 stays. A single edit would get 608, capped at 300.
    int w = (groupWidth - WrongAnswerGap * (n + 1)) / n;
    const int half = (groupWidth - WrongAnswerMargins) / 2;
    if (half < w)
        w = half;
    for (int k = 0; k < n; ++k) {
        QLineEdit *edit = edits[k];
        // The edits run left to right, each after a gap, and are centred vertically in the box.
        edit->setGeometry(WrongAnswerGap + k * (w + WrongAnswerGap), (wrongAnswersBox->height() - edit->height()) / 2, w,
                          edit->height());
        edit->show();
    }
    // New edits must join the tab order between the wrong-answer buttons and Сохранить.
    updateTabOrder();
}

void QuestionDialog::updateWrongAnswerButtons()
{
    const int count = wrongAnswerCount();
    addWrongAnswerButton->setEnabled(count < MaxWrongAnswers);
    removeWrongAnswerButton->setEnabled(count > 0);
}

void QuestionDialog::addWrongAnswer(const QString &value)
{
    if (wrongAnswerCount() >= MaxWrongAnswers)
        return;
    auto *edit = new QLineEdit(wrongAnswersBox);
    // The new edit is already a child of the box, so the count includes it: the first wrong answer
    // is numbered 1.
    edit->setObjectName(QStringLiteral("wrongAnswerEdit%1").arg(wrongAnswerCount()));
    edit->setAccessibleName(QStringLiteral("Неправильный ответ %1").arg(wrongAnswerCount()));
    // Stays hidden until arrangeWrongAnswers has placed it.
    edit->hide();
    edit->resize(edit->width(), EditHeight);
    edit->setMaxLength(MaxAnswerLength);
    // The text is set before the handler is connected, so filling it in runs neither cleaning nor
    // the preview.
    edit->setText(value);
    connect(edit, &QLineEdit::textChanged, this, [this, edit] { answerEdited(edit); });
    arrangeWrongAnswers();
    updateWrongAnswerButtons();
    updateSaveButton();
    updatePreview();
}

void QuestionDialog::removeWrongAnswers(bool all)
{
    QList<QLineEdit *> edits = wrongAnswerEdits();
    while (!edits.isEmpty()) {
        // Deleting the widget also removes it from the box's children.
        delete edits.takeLast();
        if (!all)
            break;
    }
    arrangeWrongAnswers();
    // arrangeWrongAnswers returns early when no edit is left, so the tab order is redone here for
    // that case.
    updateTabOrder();
    updateWrongAnswerButtons();
    updateSaveButton();
    updatePreview();
}

void QuestionDialog::setWrongAnswers(const QStringList &answers)
{
    removeWrongAnswers(true);
    // Index 0 is the right answer, so the wrong answers start at 1; addWrongAnswer drops any
    // beyond MaxWrongAnswers.
    for (qsizetype i = 1; i < answers.size(); ++i)
        addWrongAnswer(answers[i]);
}

void QuestionDialog::addEmptyWrongAnswer()
{
    const int before = wrongAnswerCount();
    addWrongAnswer(QString());
    // What the author types next goes into the new answer.
    if (wrongAnswerCount() > before)
        wrongAnswerEdits().last()->setFocus(Qt::OtherFocusReason);
}

void QuestionDialog::removeLastWrongAnswer()
{
    removeWrongAnswers(false);
}

void QuestionDialog::updateTabOrder()
{
    QList<QWidget *> order = {questionEdit, rightAnswerEdit, choosePictureButton, clearPictureButton, addWrongAnswerButton, removeWrongAnswerButton};
    for (QLineEdit *edit : wrongAnswerEdits())
        order << edit;
    // Сохранить, Отмена and the preview button follow the edits, and the whole-text field comes
    // last.
    order << saveButton << cancelButton << previewButton << wholeTextEdit;
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
}

// ---------------------------------------------------------------------------
// Picture

void QuestionDialog::setDefaultPicture()
{
    m_usesDefaultPicture = true;
    m_picture = m_artwork.pictures().defaultPicture;
    drawPictureThumbnail();
    clearPictureButton->setEnabled(false);
    updatePreview();
}

void QuestionDialog::drawPictureThumbnail()
{
    QImage copy = m_picture;
    // A 200x250 view fits the picture into 192x242. The picture is then centred, so a fitted
    // 192x120 image lands at x 4, y 65.
    fitBitmap(copy, thumbnailView->width() - ThumbMargin, thumbnailView->height() - ThumbMargin);
    const int x = (thumbnailView->width() - copy.width()) / 2;
    const int y = (thumbnailView->height() - copy.height()) / 2;
    if (m_usesDefaultPicture)
        copy = withTransparentColour(copy, DefPictureBackground);
    // Cleared first, so that a smaller new picture does not leave the edges of the old one.
    thumbnailView->m_picture.fill(Qt::white);
    QPainter canvas(&thumbnailView->m_picture);
    canvas.drawImage(x, y, copy);
    thumbnailView->update();
}

void QuestionDialog::clearPicture()
{
    setDefaultPicture();
}

void QuestionDialog::choosePicture()
{
    try {
        const QString fileName = runFileDialog(this, pictureDialog);
        if (fileName.isEmpty())
            return;
        // The suffix is lowered and given a dot for the comparison, so "Photo.JPG" is checked as
        // ".jpg".
        const QString ext = QLatin1Char('.') + QFileInfo(fileName).suffix().toLower();
        // A file without a suffix is refused outright.
        if (QFileInfo(fileName).suffix().isEmpty() || !pictureFileExtensions().contains(ext)) {
            showNotice(QStringLiteral("Тип выбранного файла не соответствует указанному."));
            return;
        }
        QImage picture;
        PictureNotes notes;
        loadPicture(fileName, picture, notes);
        if (!keepPictureDespite(pictureWarnings(notes)))
            return; // the picture stays as it was
        // The dialog's state changes only here, after the picture has loaded and the author has
        // agreed to any warnings.
        m_picture = picture;
        clearPictureButton->setEnabled(true);
        m_usesDefaultPicture = false;
        drawPictureThumbnail();
        updatePreview();
    } catch (const VelmoError &error) {
        showNotice(error.message()); // names the file and what is wrong with it
    } catch (const std::bad_alloc &) {
        // Decoding a picture too large for memory ends here.
        showNotice(QStringLiteral("Невозможно открыть выбранную картинку."));
    }
}

bool QuestionDialog::keepPictureDespite(const QStringList &warnings)
{
    if (warnings.isEmpty())
        return true;
    QStringList lines;
    for (const QString &warning : warnings)
        lines << asSentence(warning);
    lines << QStringLiteral("Оставить эту картинку?");
    return showWarning(lines.join(QStringLiteral("\r\n")), MsgButtons::YesNo);
}

void QuestionDialog::previewQuestion()
{
    // A fresh preview window drawn at full scene size, straight into its own picture rather than
    // into m_scene.
    PreviewWindow form(this);
    {
        Question question;
        makeQuestion(question);
        SceneCanvas canvas(&form.sceneView->m_picture, m_artwork);
        drawScene(canvas, question);
        drawAnswers(canvas, question, question.answers, NoAnswer);
        form.sceneView->describeQuestion(canvas, question);
    }
    // The canvas has closed at the brace above, so the finished picture is shown.
    execModal(form);
}
