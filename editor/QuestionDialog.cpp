#include "editor/QuestionDialog.h"
#include "editor/FormUtils.h"
#include "picture/GrUtils.h"
#include "editor/Glyphs.h"
#include "editor/PreviewWindow.h"
#include "platform/Messages.h"
#include "platform/VelmoError.h"
#include "scene/VlmUtils.h"
#include "store/QuestionRules.h"
#include "ui/GroupBox.h"
#include "ui/Pictures.h"

#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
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

const QString NoFitMessage = QStringLiteral("Текст не помещается.");
const QString CannotSaveYetMessage = QStringLiteral("Вопрос нельзя сохранить: заполните текст вопроса, правильный ответ\r\n"
                                                    "и все варианты неправильных ответов (нужен хотя бы один).");

QString Quoted(const QString &text)
{
    return QStringLiteral("«%1»").arg(text);
}

// "«a», «A» и «a »": the answers of one group as the author typed them.
QString Enumerated(const QStringList &answers)
{
    QStringList quoted;
    for (const QString &a : answers)
        quoted << Quoted(a);
    const QString last = quoted.takeLast();
    return quoted.isEmpty() ? last : quoted.join(QStringLiteral(", ")) + QStringLiteral(" и ") + last;
}

// Names each group of answers that read alike (the rules' LookAlikeAnswer), "; " between groups.
QString LookAlikeGroups(const TStrLst &answers)
{
    QList<int> firsts;
    QList<QStringList> groups;
    for (const TRuleProblem &p : QuestionProblems(QString(), answers)) {
        if (p.Rule != TRule::LookAlikeAnswer)
            continue;
        qsizetype group = firsts.indexOf(p.SameAs);
        if (group < 0) {
            firsts << p.SameAs;
            groups << QStringList{answers[p.SameAs]};
            group = groups.size() - 1;
        }
        groups[group] << answers[p.Answer];
    }
    QStringList named;
    for (const QStringList &g : groups)
        named << Enumerated(g);
    return named.join(QStringLiteral("; "));
}

// The background of the standard picture, left out of its thumbnail.
const QRgb DefPictureBackground = qRgb(246, 229, 183);

QGroupBox *MakeGroup(const QString &title, QWidget *parent, const char *name, int left, int top, int width,
                     int height)
{
    auto *group = new TGroupBox(parent);
    group->setTitle(title);
    return Place(group, name, left, top, width, height);
}

QFrame *MakeLoweredPanel(QWidget *parent, const char *name, int left, int top, int width, int height)
{
    QFrame *panel = Place(new QFrame(parent), name, left, top, width, height);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(1);
    return panel;
}

} // namespace

QuestionDialog::QuestionDialog(QWidget *parent) : QDialog(parent, FixedDialogFlags(true))
{
    setObjectName(QStringLiteral("QuestionDialog"));
    setWindowTitle(QStringLiteral("Редактор вопросов"));
    setFont(PixelFont(QStringLiteral("Verdana"), FormFontPixels));
    setFixedSize(ClientWidth, ClientHeight);

    scenePanel = MakeLoweredPanel(this, "scenePanel", 8, 10, 488, 304);
    sceneView = Place(new PictureView(scenePanel), "sceneView", 2, 2, 484, 300);
    sceneView->hide();
    noFitLabel = PlaceLabel(new QLabel(NoFitMessage, this), "noFitLabel", 8, NoFitTop);
    QPalette noFitPalette = noFitLabel->palette();
    noFitPalette.setColor(QPalette::WindowText, Qt::red);
    noFitLabel->setPalette(noFitPalette);
    noFitLabel->hide();

    pictureGroup = MakeGroup(QStringLiteral("Картинка"), this, "pictureGroup", 528, 8, 220, 313);
    thumbnailPanel = MakeLoweredPanel(pictureGroup, "thumbnailPanel", 8, 20, 204, 254);
    thumbnailView = Place(new PictureView(thumbnailPanel), "thumbnailView", 2, 2, 200, 250);
    choosePictureButton = Place(new QPushButton(QStringLiteral("Выбор картинки"), pictureGroup), "choosePictureButton", 8, 280, 121, 25);
    clearPictureButton = Place(new QPushButton(QStringLiteral("Очистить"), pictureGroup), "clearPictureButton", 136, 280, 75, 25);
    clearPictureButton->setToolTip(QStringLiteral("Восстановить стандартную картинку"));
    clearPictureButton->setEnabled(false);

    questionGroup = MakeGroup(QStringLiteral("Вопрос"), this, "questionGroup", 8, 328, 512, 65);
    questionEdit = Place(new QLineEdit(questionGroup), "questionEdit", 8, 24, 496, EditHeight);
    rightAnswerGroup = MakeGroup(QStringLiteral("Правильный ответ"), this, "rightAnswerGroup", 528, 328, 224, 65);
    rightAnswerEdit = Place(new QLineEdit(rightAnswerGroup), "rightAnswerEdit", 8, 24, 208, EditHeight);

    wrongAnswersBox = MakeGroup(QStringLiteral("Варианты неправильных ответов"), this, "wrongAnswersBox", 8, 400, 624, 73);
    wrongAnswerButtonsBox = MakeGroup(QString(), this, "wrongAnswerButtonsBox", 639, 400, 113, 73);
    addWrongAnswerButton = Place(new QPushButton(QStringLiteral("Добавить"), wrongAnswerButtonsBox), "addWrongAnswerButton", 8, 10, 97, 25);
    addWrongAnswerButton->setToolTip(QStringLiteral("Добавить вариант ответа"));
    addWrongAnswerButton->setIcon(GlyphIcon(QStringLiteral("BitBtnInc")));
    removeWrongAnswerButton = Place(new QPushButton(QStringLiteral("Удалить"), wrongAnswerButtonsBox), "removeWrongAnswerButton", 8, 42, 97, 25);
    removeWrongAnswerButton->setToolTip(QStringLiteral("Удалить вариант ответа"));
    removeWrongAnswerButton->setIcon(GlyphIcon(QStringLiteral("BitBtnDec")));

    previewButton = Place(new QPushButton(QStringLiteral("Предварительный просмотр"), this), "previewButton", 8, 489, 225, 25);
    saveButton = Place(new QPushButton(QStringLiteral("Сохранить"), this), "saveButton", 557, 489, 89, 25);
    saveButton->setDefault(true);
    saveButton->setEnabled(false);
    cancelButton = Place(new QPushButton(QStringLiteral("Отмена"), this), "cancelButton", 664, 489, 89, 25);

    pictureDialog.Kind = FileDialogRequest::Open;
    pictureDialog.PicturePreview = true;
    pictureDialog.Filter = QStringLiteral("All (*.bmp;*.dib;*.jpg;*.jpeg;*.gif;*.png)|*.bmp;*.dib;*.jpg;*.jpeg;*.gif;*.png|"
                                       "Bitmaps (*.bmp;*.dib)|*.bmp;*.dib|JPEG Image File (*.jpg;*.jpeg)|*.jpg;*.jpeg|"
                                       "GIF Image File (*.gif)|*.gif|PNG Image File (*.png)|*.png");

    // Enter means "Сохранить" wherever the focus is: no other button takes it over
    // while it has the focus (the picture button would otherwise reopen its dialog).
    for (QPushButton *button : {choosePictureButton, clearPictureButton, addWrongAnswerButton, removeWrongAnswerButton, previewButton, cancelButton})
        button->setAutoDefault(false);

    connect(questionEdit, &QLineEdit::textChanged, this, &QuestionDialog::questionEdited);
    connect(choosePictureButton, &QPushButton::clicked, this, &QuestionDialog::choosePicture);
    connect(clearPictureButton, &QPushButton::clicked, this, &QuestionDialog::clearPicture);
    connect(addWrongAnswerButton, &QPushButton::clicked, this, &QuestionDialog::addEmptyWrongAnswer);
    connect(removeWrongAnswerButton, &QPushButton::clicked, this, &QuestionDialog::removeLastWrongAnswer);
    connect(previewButton, &QPushButton::clicked, this, &QuestionDialog::previewQuestion);
    connect(saveButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    UpdateTabOrder();
    initialise();
}

QuestionDialog::~QuestionDialog()
{
    releaseResources();
}

void QuestionDialog::initialise()
{
    questionEdit->setMaxLength(MaxQuestionTextLength);
    rightAnswerEdit->setMaxLength(MaxAnswerLength);
    connect(rightAnswerEdit, &QLineEdit::textChanged, this, [this] { answerEdited(rightAnswerEdit); });
    FPicture = QImage();
    FSceneBmp = QImage(SceneWidth, SceneHeight, QImage::Format_RGB888);
    FSceneBmp.fill(Qt::white);
    FPreviewBmp = QImage(sceneView->width(), sceneView->height(), QImage::Format_RGB888);
    FPreviewBmp.fill(Qt::white);
    thumbnailView->Picture = QImage(thumbnailView->width(), thumbnailView->height(), QImage::Format_RGB888);
    thumbnailView->Picture.fill(Qt::white);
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
    UpdateWrongAnswerButtons();
    UpdateSaveButton();
    sceneView->show();
    UpdatePreview();
    if (!FShownQuestion) { // a window shown again after minimising keeps what it was shown with
        FShownQuestion.emplace();
        MakeQuestion(*FShownQuestion);
    }
}

void QuestionDialog::done(int result)
{
    if (result == QDialog::Accepted && !checkBeforeSave())
        return;
    QDialog::done(result);
}

bool QuestionDialog::QuestionChanged() const
{
    if (!FShownQuestion)
        return false;
    TVQuery Q;
    MakeQuestion(Q);
    return !(Q == *FShownQuestion);
}

void QuestionDialog::reject()
{
    if (!QuestionChanged()) {
        QDialog::reject();
        return;
    }
    switch (AskYesNoCancel(QStringLiteral("Сохранить изменения?"))) {
    case TMsgChoice::Yes:
        // Saved as "Сохранить" saves, through its checks; a question that cannot
        // be saved yet keeps the dialog open and says why.
        if (saveButton->isEnabled())
            accept();
        else
            ShowNotice(CannotSaveYetMessage);
        break;
    case TMsgChoice::No:
        QDialog::reject();
        break;
    case TMsgChoice::Cancel:
        break;
    }
}

// ---------------------------------------------------------------------------
// The edited question

void QuestionDialog::MakeQuestion(TVQuery &Q) const
{
    // Spaces at the ends of a text show nowhere: the question keeps none.
    Q.Text = questionEdit->text().trimmed();
    Q.DefPicture = FDefPicture;
    if (!FDefPicture)
        Q.Picture = FPicture;
    Q.Answers.clear();
    for (const QString &answer : GetAnswers())
        Q.Answers << answer.trimmed();
}

TStrLst QuestionDialog::GetAnswers() const
{
    TStrLst answers;
    answers << rightAnswerEdit->text();
    for (const QLineEdit *edit : WrongAnswerEdits())
        answers << edit->text();
    return answers;
}

bool QuestionDialog::AnswersDistinct(const TStrLst &Answers)
{
    return !Breaks(QuestionProblems(QString(), Answers), TRule::DuplicateAnswer);
}

void QuestionDialog::UpdateSaveButton()
{
    // The texts the question rules want filled; equal answers are told of on saving,
    // and what the edits cannot hold never gets into them.
    const TRuleProblems problems = QuestionProblems(questionEdit->text(), GetAnswers());
    saveButton->setEnabled(!Breaks(problems, TRule::Empty) && !Breaks(problems, TRule::NoWrongAnswer));
}

void QuestionDialog::UpdatePreview()
{
    if (sceneView->isHidden())
        return; // filling the dialog composes nothing
    TVQuery Q;
    MakeQuestion(Q);
    bool fits = true;
    {
        QPainter canvas(&FSceneBmp);
        DrawScene(canvas, Q);
        DrawAnswers(canvas, Q, Q.Answers, NoAnswer);
        fits = QuestionFits(canvas, Q); // wraps the texts again, without drawing
    }
    StretchBitmap(FSceneBmp, FPreviewBmp);
    sceneView->Picture = FPreviewBmp;
    sceneView->update();
    noFitLabel->setVisible(!fits);
}

bool QuestionDialog::checkBeforeSave()
{
    const TStrLst typed = GetAnswers();
    if (!AnswersDistinct(typed)) {
        ShowNotice(QStringLiteral("Некоторые варианты ответов совпадают."));
        return false;
    }
    TVQuery Q;
    MakeQuestion(Q);
    // A text of spaces alone would be stored empty.
    if (Breaks(QuestionProblems(Q.Text, Q.Answers), TRule::Empty)) {
        ShowNotice(CannotSaveYetMessage);
        return false;
    }
    // Answers that differ only in letter case or spaces give the pupil two cards reading the same.
    const QString alike = LookAlikeGroups(typed);
    if (!alike.isEmpty()) {
        ShowNotice(QStringLiteral("Некоторые варианты ответов совпадают: %1.\r\n"
                                  "Большие и маленькие буквы не различаются, пробелы по краям не в счёт, "
                                  "а несколько пробелов подряд считаются одним.")
                       .arg(alike));
        return false;
    }
    QPainter canvas(&FSceneBmp);
    if (!QuestionFits(canvas, Q)) {
        ShowNotice(NoFitMessage);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Texts

void QuestionDialog::questionEdited()
{
    if (MakeStorable(questionEdit))
        return; // the handler ran again for the cleaned text
    UpdateSaveButton();
    UpdatePreview();
}

void QuestionDialog::answerEdited(QLineEdit *Sender)
{
    if (MakeStorable(Sender, QString(AnswerSeparator)))
        return; // the handler ran again for the cleaned text
    UpdateSaveButton();
    UpdatePreview();
}

// ---------------------------------------------------------------------------
// Wrong answers

QList<QLineEdit *> QuestionDialog::WrongAnswerEdits() const
{
    return wrongAnswersBox->findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly);
}

int QuestionDialog::WrongAnswerCount() const
{
    return int(WrongAnswerEdits().size());
}

void QuestionDialog::ArrangeWrongAnswers()
{
    const QList<QLineEdit *> edits = WrongAnswerEdits();
    const int n = int(edits.size());
    if (n == 0)
        return;
    const int groupWidth = wrongAnswersBox->width();
    int w = (groupWidth - WrongAnswerGap * (n + 1)) / n;
    const int half = (groupWidth - WrongAnswerMargins) / 2;
    if (half < w)
        w = half;
    for (int k = 0; k < n; ++k) {
        QLineEdit *edit = edits[k];
        edit->setGeometry(WrongAnswerGap + k * (w + WrongAnswerGap), (wrongAnswersBox->height() - edit->height()) / 2, w,
                          edit->height());
        edit->show();
    }
    UpdateTabOrder();
}

void QuestionDialog::UpdateWrongAnswerButtons()
{
    const int count = WrongAnswerCount();
    addWrongAnswerButton->setEnabled(count < MaxWrongAnswers);
    removeWrongAnswerButton->setEnabled(count > 0);
}

void QuestionDialog::AddWrongAnswer(const QString &Value)
{
    if (WrongAnswerCount() >= MaxWrongAnswers)
        return;
    auto *edit = new QLineEdit(wrongAnswersBox);
    edit->setObjectName(QStringLiteral("wrongAnswerEdit%1").arg(WrongAnswerCount()));
    edit->hide();
    edit->resize(edit->width(), EditHeight);
    edit->setMaxLength(MaxAnswerLength);
    edit->setText(Value);
    connect(edit, &QLineEdit::textChanged, this, [this, edit] { answerEdited(edit); });
    ArrangeWrongAnswers();
    UpdateWrongAnswerButtons();
    UpdateSaveButton();
    UpdatePreview();
}

void QuestionDialog::RemoveWrongAnswers(bool All)
{
    QList<QLineEdit *> edits = WrongAnswerEdits();
    while (!edits.isEmpty()) {
        delete edits.takeLast();
        if (!All)
            break;
    }
    ArrangeWrongAnswers();
    UpdateTabOrder();
    UpdateWrongAnswerButtons();
    UpdateSaveButton();
    UpdatePreview();
}

void QuestionDialog::SetWrongAnswers(const TStrLst &Answers)
{
    RemoveWrongAnswers(true);
    for (qsizetype i = 1; i < Answers.size(); ++i)
        AddWrongAnswer(Answers[i]);
}

void QuestionDialog::addEmptyWrongAnswer()
{
    const int before = WrongAnswerCount();
    AddWrongAnswer(QString());
    // What the author types next goes into the new answer.
    if (WrongAnswerCount() > before)
        WrongAnswerEdits().last()->setFocus(Qt::OtherFocusReason);
}

void QuestionDialog::removeLastWrongAnswer()
{
    RemoveWrongAnswers(false);
}

void QuestionDialog::UpdateTabOrder()
{
    QList<QWidget *> order = {questionEdit, rightAnswerEdit, choosePictureButton, clearPictureButton, addWrongAnswerButton, removeWrongAnswerButton};
    for (QLineEdit *edit : WrongAnswerEdits())
        order << edit;
    order << saveButton << cancelButton << previewButton;
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
}

// ---------------------------------------------------------------------------
// Picture

void QuestionDialog::SetDefaultPicture()
{
    FDefPicture = true;
    FPicture = BmpDefPicture;
    DrawPictureThumb();
    clearPictureButton->setEnabled(false);
    UpdatePreview();
}

void QuestionDialog::DrawPictureThumb()
{
    QImage copy = FPicture;
    FitBitmap(copy, thumbnailView->width() - ThumbMargin, thumbnailView->height() - ThumbMargin);
    const int x = (thumbnailView->width() - copy.width()) / 2;
    const int y = (thumbnailView->height() - copy.height()) / 2;
    if (FDefPicture)
        copy = WithTransparentColour(copy, DefPictureBackground);
    thumbnailView->Picture.fill(Qt::white);
    QPainter canvas(&thumbnailView->Picture);
    canvas.drawImage(x, y, copy);
    thumbnailView->update();
}

void QuestionDialog::clearPicture()
{
    SetDefaultPicture();
}

void QuestionDialog::choosePicture()
{
    try {
        const QString FileName = RunFileDialog(this, pictureDialog);
        if (FileName.isEmpty())
            return;
        const QString ext = QLatin1Char('.') + QFileInfo(FileName).suffix().toLower();
        if (QFileInfo(FileName).suffix().isEmpty() || !PictureFileExtensions().contains(ext)) {
            ShowNotice(QStringLiteral("Тип выбранного файла не соответствует указанному."));
            return;
        }
        QImage picture;
        TPictureNotes notes;
        LoadPicture(FileName, picture, notes);
        if (!KeepPictureDespite(PictureWarnings(notes)))
            return; // the picture stays as it was
        FPicture = picture;
        clearPictureButton->setEnabled(true);
        FDefPicture = false;
        DrawPictureThumb();
        UpdatePreview();
    } catch (const EVelmoError &) {
        ShowNotice(QStringLiteral("Невозможно открыть выбранную картинку."));
    } catch (const std::bad_alloc &) {
        ShowNotice(QStringLiteral("Невозможно открыть выбранную картинку."));
    }
}

bool QuestionDialog::KeepPictureDespite(const QStringList &Warnings)
{
    if (Warnings.isEmpty())
        return true;
    QStringList lines;
    for (const QString &warning : Warnings)
        lines << AsSentence(warning);
    lines << QStringLiteral("Оставить эту картинку?");
    return ShowWarning(lines.join(QStringLiteral("\r\n")), TMsgButtons::YesNo);
}

void QuestionDialog::previewQuestion()
{
    PreviewWindow form(this);
    {
        TVQuery Q;
        MakeQuestion(Q);
        QPainter canvas(&form.sceneView->Picture);
        DrawScene(canvas, Q);
        DrawAnswers(canvas, Q, Q.Answers, NoAnswer);
    }
    ExecModal(form);
}
