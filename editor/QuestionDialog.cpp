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
    setObjectName(QStringLiteral("QEdtForm"));
    setWindowTitle(QStringLiteral("Редактор вопросов"));
    setFont(PixelFont(QStringLiteral("Verdana"), FormFontPixels));
    setFixedSize(ClientWidth, ClientHeight);

    PnlImg = MakeLoweredPanel(this, "PnlImg", 8, 10, 488, 304);
    ImgMain = Place(new PictureView(PnlImg), "ImgMain", 2, 2, 484, 300);
    ImgMain->hide();
    LblNoFit = PlaceLabel(new QLabel(NoFitMessage, this), "LblNoFit", 8, NoFitTop);
    QPalette noFitPalette = LblNoFit->palette();
    noFitPalette.setColor(QPalette::WindowText, Qt::red);
    LblNoFit->setPalette(noFitPalette);
    LblNoFit->hide();

    GBImg = MakeGroup(QStringLiteral("Картинка"), this, "GBImg", 528, 8, 220, 313);
    PnlPrev = MakeLoweredPanel(GBImg, "PnlPrev", 8, 20, 204, 254);
    Img = Place(new PictureView(PnlPrev), "Img", 2, 2, 200, 250);
    BtnIBrowse = Place(new QPushButton(QStringLiteral("Выбор картинки"), GBImg), "BtnIBrowse", 8, 280, 121, 25);
    BtnDfBmp = Place(new QPushButton(QStringLiteral("Очистить"), GBImg), "BtnDfBmp", 136, 280, 75, 25);
    BtnDfBmp->setToolTip(QStringLiteral("Восстановить стандартную картинку"));
    BtnDfBmp->setEnabled(false);

    GBText = MakeGroup(QStringLiteral("Вопрос"), this, "GBText", 8, 328, 512, 65);
    EdtQText = Place(new QLineEdit(GBText), "EdtQText", 8, 24, 496, EditHeight);
    GBAwr = MakeGroup(QStringLiteral("Правильный ответ"), this, "GBAwr", 528, 328, 224, 65);
    EdtAwr = Place(new QLineEdit(GBAwr), "EdtAwr", 8, 24, 208, EditHeight);

    GBWrongAwr = MakeGroup(QStringLiteral("Варианты неправильных ответов"), this, "GBWrongAwr", 8, 400, 624, 73);
    GBWABtns = MakeGroup(QString(), this, "GBWABtns", 639, 400, 113, 73);
    BitBtnInc = Place(new QPushButton(QStringLiteral("Добавить"), GBWABtns), "BitBtnInc", 8, 10, 97, 25);
    BitBtnInc->setToolTip(QStringLiteral("Добавить вариант ответа"));
    BitBtnInc->setIcon(GlyphIcon(QStringLiteral("BitBtnInc")));
    BitBtnDec = Place(new QPushButton(QStringLiteral("Удалить"), GBWABtns), "BitBtnDec", 8, 42, 97, 25);
    BitBtnDec->setToolTip(QStringLiteral("Удалить вариант ответа"));
    BitBtnDec->setIcon(GlyphIcon(QStringLiteral("BitBtnDec")));

    BtnPrev = Place(new QPushButton(QStringLiteral("Предварительный просмотр"), this), "BtnPrev", 8, 489, 225, 25);
    BtnOK = Place(new QPushButton(QStringLiteral("Сохранить"), this), "BtnOK", 557, 489, 89, 25);
    BtnOK->setDefault(true);
    BtnOK->setEnabled(false);
    BtnCancel = Place(new QPushButton(QStringLiteral("Отмена"), this), "BtnCancel", 664, 489, 89, 25);

    OpenPctDlg.Kind = FileDialogRequest::Open;
    OpenPctDlg.PicturePreview = true;
    OpenPctDlg.Filter = QStringLiteral("All (*.bmp;*.dib;*.jpg;*.jpeg;*.gif;*.png)|*.bmp;*.dib;*.jpg;*.jpeg;*.gif;*.png|"
                                       "Bitmaps (*.bmp;*.dib)|*.bmp;*.dib|JPEG Image File (*.jpg;*.jpeg)|*.jpg;*.jpeg|"
                                       "GIF Image File (*.gif)|*.gif|PNG Image File (*.png)|*.png");

    // Enter means "Сохранить" wherever the focus is: no other button takes it over
    // while it has the focus (the picture button would otherwise reopen its dialog).
    for (QPushButton *button : {BtnIBrowse, BtnDfBmp, BitBtnInc, BitBtnDec, BtnPrev, BtnCancel})
        button->setAutoDefault(false);

    connect(EdtQText, &QLineEdit::textChanged, this, &QuestionDialog::EdtQTextChange);
    connect(BtnIBrowse, &QPushButton::clicked, this, &QuestionDialog::BtnIBrowseClick);
    connect(BtnDfBmp, &QPushButton::clicked, this, &QuestionDialog::BtnDfBmpClick);
    connect(BitBtnInc, &QPushButton::clicked, this, &QuestionDialog::BitBtnIncClick);
    connect(BitBtnDec, &QPushButton::clicked, this, &QuestionDialog::BitBtnDecClick);
    connect(BtnPrev, &QPushButton::clicked, this, &QuestionDialog::BtnPrevClick);
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    UpdateTabOrder();
    FormCreate();
}

QuestionDialog::~QuestionDialog()
{
    FormDestroy();
}

void QuestionDialog::FormCreate()
{
    EdtQText->setMaxLength(MaxQuestionTextLength);
    EdtAwr->setMaxLength(MaxAnswerLength);
    connect(EdtAwr, &QLineEdit::textChanged, this, [this] { AnswerEditChange(EdtAwr); });
    FPicture = QImage();
    FSceneBmp = QImage(SceneWidth, SceneHeight, QImage::Format_RGB888);
    FSceneBmp.fill(Qt::white);
    FPreviewBmp = QImage(ImgMain->width(), ImgMain->height(), QImage::Format_RGB888);
    FPreviewBmp.fill(Qt::white);
    Img->Picture = QImage(Img->width(), Img->height(), QImage::Format_RGB888);
    Img->Picture.fill(Qt::white);
}

void QuestionDialog::FormDestroy()
{
    // The images go with the dialog; the wrong-answer edits with GBWrongAwr.
}

void QuestionDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void QuestionDialog::FormShow()
{
    UpdateWrongAnswerButtons();
    UpdateSaveButton();
    ImgMain->show();
    UpdatePreview();
    if (!FShownQuestion) { // a window shown again after minimising keeps what it was shown with
        FShownQuestion.emplace();
        MakeQuestion(*FShownQuestion);
    }
}

void QuestionDialog::done(int result)
{
    if (result == QDialog::Accepted && !FormCloseQuery())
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
        if (BtnOK->isEnabled())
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
    Q.Text = EdtQText->text().trimmed();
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
    answers << EdtAwr->text();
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
    const TRuleProblems problems = QuestionProblems(EdtQText->text(), GetAnswers());
    BtnOK->setEnabled(!Breaks(problems, TRule::Empty) && !Breaks(problems, TRule::NoWrongAnswer));
}

void QuestionDialog::UpdatePreview()
{
    if (ImgMain->isHidden())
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
    ImgMain->Picture = FPreviewBmp;
    ImgMain->update();
    LblNoFit->setVisible(!fits);
}

bool QuestionDialog::FormCloseQuery()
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

void QuestionDialog::EdtQTextChange()
{
    if (MakeStorable(EdtQText))
        return; // the handler ran again for the cleaned text
    UpdateSaveButton();
    UpdatePreview();
}

void QuestionDialog::AnswerEditChange(QLineEdit *Sender)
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
    return GBWrongAwr->findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly);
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
    const int groupWidth = GBWrongAwr->width();
    int w = (groupWidth - WrongAnswerGap * (n + 1)) / n;
    const int half = (groupWidth - WrongAnswerMargins) / 2;
    if (half < w)
        w = half;
    for (int k = 0; k < n; ++k) {
        QLineEdit *edit = edits[k];
        edit->setGeometry(WrongAnswerGap + k * (w + WrongAnswerGap), (GBWrongAwr->height() - edit->height()) / 2, w,
                          edit->height());
        edit->show();
    }
    UpdateTabOrder();
}

void QuestionDialog::UpdateWrongAnswerButtons()
{
    const int count = WrongAnswerCount();
    BitBtnInc->setEnabled(count < MaxWrongAnswers);
    BitBtnDec->setEnabled(count > 0);
}

void QuestionDialog::AddWrongAnswer(const QString &Value)
{
    if (WrongAnswerCount() >= MaxWrongAnswers)
        return;
    auto *edit = new QLineEdit(GBWrongAwr);
    edit->setObjectName(QStringLiteral("EdtWrongAwr%1").arg(WrongAnswerCount()));
    edit->hide();
    edit->resize(edit->width(), EditHeight);
    edit->setMaxLength(MaxAnswerLength);
    edit->setText(Value);
    connect(edit, &QLineEdit::textChanged, this, [this, edit] { AnswerEditChange(edit); });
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

void QuestionDialog::BitBtnIncClick()
{
    const int before = WrongAnswerCount();
    AddWrongAnswer(QString());
    // What the author types next goes into the new answer.
    if (WrongAnswerCount() > before)
        WrongAnswerEdits().last()->setFocus(Qt::OtherFocusReason);
}

void QuestionDialog::BitBtnDecClick()
{
    RemoveWrongAnswers(false);
}

void QuestionDialog::UpdateTabOrder()
{
    QList<QWidget *> order = {EdtQText, EdtAwr, BtnIBrowse, BtnDfBmp, BitBtnInc, BitBtnDec};
    for (QLineEdit *edit : WrongAnswerEdits())
        order << edit;
    order << BtnOK << BtnCancel << BtnPrev;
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
    BtnDfBmp->setEnabled(false);
    UpdatePreview();
}

void QuestionDialog::DrawPictureThumb()
{
    QImage copy = FPicture;
    FitBitmap(copy, Img->width() - ThumbMargin, Img->height() - ThumbMargin);
    const int x = (Img->width() - copy.width()) / 2;
    const int y = (Img->height() - copy.height()) / 2;
    if (FDefPicture)
        copy = WithTransparentColour(copy, DefPictureBackground);
    Img->Picture.fill(Qt::white);
    QPainter canvas(&Img->Picture);
    canvas.drawImage(x, y, copy);
    Img->update();
}

void QuestionDialog::BtnDfBmpClick()
{
    SetDefaultPicture();
}

void QuestionDialog::BtnIBrowseClick()
{
    try {
        const QString FileName = RunFileDialog(this, OpenPctDlg);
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
        BtnDfBmp->setEnabled(true);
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

void QuestionDialog::BtnPrevClick()
{
    PreviewWindow form(this);
    {
        TVQuery Q;
        MakeQuestion(Q);
        QPainter canvas(&form.ImgMain->Picture);
        DrawScene(canvas, Q);
        DrawAnswers(canvas, Q, Q.Answers, NoAnswer);
    }
    ExecModal(form);
}
