/*
 * Qt Test suite that drives QuestionDialog through clicks, typed keys, pastes and direct setter
 * calls, and checks its widgets, its stored picture and the texts it reports. For each test
 * function and each data row, init builds a fresh dialog on the shared SceneArtwork and a fresh
 * MessageRecorder, so no edit contents or recorded messages carry over from one row to the next.
 * Messages go to the recorder instead of a window, and queued choices or answers in the recorder
 * reply to the dialog's questions. Modal windows and file dialogs are redirected for the length of
 * a scope by ModalScope and FileScope. Picture files are written into one temporary folder that
 * lasts the whole run.
 */
#include "PictureFiles.h"
#include "WindowChecks.h"
#include "editor/FormUtils.h"
#include "picture/PictureImport.h"
#include "editor/Modal.h"
#include "editor/PreviewWindow.h"
#include "editor/QuestionDialog.h"
#include "platform/Messages.h"
#include "scene/QuestionScene.h"
#include "store/BmpImage.h"
#include "store/QuestionRules.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocument>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// The question dialog driven as the author uses it: the save-button rule, the
// characters answers may not hold, the wrong-answer edits, the save checks, the
// picture and its thumbnail, and the previews.
class TestQuestionDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void newQuestionState();
    void saveButtonRule_data();
    void saveButtonRule();
    void forbiddenCharacters_data();
    void forbiddenCharacters();
    void wrongAnswerLayout_data();
    void wrongAnswerLayout();
    void typingAfterAddGoesIntoTheNewAnswer();
    void wrongAnswersAtMostFour();
    void removeTakesTheLast();
    void saveChecks_data();
    void saveChecks();
    void cancelChecksNothing();
    void closeWithChanges_data();
    void closeWithChanges();
    void liveNoFitLine();
    void enterSaves_data();
    void enterSaves();
    void pastedLineBreaks_data();
    void pastedLineBreaks();
    void pictureChoice_data();
    void pictureChoice();
    void pictureWarnings_data();
    void pictureWarnings();
    void thumbnailAfterClear();
    void previewOnlyWhenShown();
    void fullSizePreview();
    void wholeText_data();
    void wholeText();

private:
    // Loaded once in initTestCase and shared by every dialog and by sceneOf, so expected scenes
    // are drawn with the same pictures the dialog uses.
    SceneArtwork m_artwork;
    // Rebuilt in init before each row; the tests reach into its widgets and its m_picture and
    // m_usesDefaultPicture members directly.
    std::unique_ptr<QuestionDialog> m_form;
    // Collects every message the dialog raises; tests read texts() and each message's kind, and
    // queue replies in choices (button answers) or answers (yes or no) before the action that
    // asks.
    std::unique_ptr<MessageRecorder> m_messages;
    // Must be valid before any picture test runs, which initTestCase checks; rows that reuse a
    // file name overwrite the earlier file.
    QTemporaryDir m_dir;

    // Sets the question and correct answer, then adds one wrong-answer edit per entry and writes
    // that entry into it.
    void fillIn(const QString &text, const QString &correct, const QStringList &wrong);
    // Maps a data column's edit name to a widget; any name but "question" or "correct" gives the
    // first wrong-answer edit, which is null if none has been added yet, so callers click the add
    // button first.
    QLineEdit *editNamed(const QString &which) const;
};

namespace {

// Texts the dialog is expected to show, compared word for word with what the recorder holds.
const QString InvalidChars = QStringLiteral("Строка содержит недопустимые символы.");
const QString EqualAnswers = QStringLiteral("Некоторые варианты ответов совпадают.");
const QString TextTooLong = QStringLiteral("Текст не помещается.");
const QString WrongType = QStringLiteral("Тип выбранного файла не соответствует указанному.");
// What the editor says of a picture file that does not load: the file ("@" stands
// for the test's folder) and what is wrong with it.
QString cannotOpen(const QString &name, const QString &detail)
{
    // The "@" is swapped for the folder path plus a slash in pictureChoice before the comparison.
    return QStringLiteral("Невозможно открыть картинку @%1: %2.").arg(name, detail);
}
const QString SaveChanges = QStringLiteral("Сохранить изменения?");
// The expected text holds a CR LF line break, so the comparison needs it byte for byte.
const QString CannotSaveYet = QStringLiteral("Вопрос нельзя сохранить: заполните текст вопроса, правильный ответ\r\n"
                                             "и все варианты неправильных ответов (нужен хотя бы один).");
const QString KeepPicture = QStringLiteral("Оставить эту картинку?");

// Builds the expected message for answers that differ only in letter case, edge spaces or runs of
// spaces; the caller passes the groups already quoted and joined in the order typed.
QString lookAlike(const char *answers)
{
    return QStringLiteral("Некоторые варианты ответов совпадают: %1.\r\n"
                          "Большие и маленькие буквы не различаются, пробелы по краям не в счёт, "
                          "а несколько пробелов подряд считаются одним.")
        .arg(QString::fromUtf8(answers));
}
// Colour that thumbnailAfterClear requires to be missing from the cleared thumbnail.
const QRgb DefPictureBackground = qRgb(246, 229, 183);

// The scene of a question as the pupil program draws it, none highlighted.
QImage sceneOf(SceneArtwork &artwork, const Question &question)
{
    // Drawn at the scene's own size, so fullSizePreview can compare it with the preview window
    // directly and previewOnlyWhenShown stretches it down first.
    QImage scene(SceneWidth, SceneHeight, QImage::Format_RGB888);
    SceneCanvas canvas(&scene, artwork);
    drawScene(canvas, question);
    drawAnswers(canvas, question, question.answers, NoAnswer);
    return scene;
}

// Runs action with every modal dialog handed to handler instead of a modal loop.
class ModalScope
{
public:
    // setModalHandler hands back the handler it replaces; keeping it and putting it back in the
    // destructor restores the old behaviour even when a QCOMPARE returns early from the test.
    explicit ModalScope(ModalHandler handler) : m_old(setModalHandler(std::move(handler))) {}
    ~ModalScope() { setModalHandler(m_old); }

private:
    ModalHandler m_old;
};

// Makes every file dialog return the given path without showing anything, whatever the request
// asks, until the scope ends; the previous handler is restored in the same way as in ModalScope.
class FileScope
{
public:
    explicit FileScope(const QString &path)
        : m_old(setFileDialogHandler([path](const FileDialogRequest &) { return path; }))
    {
    }
    ~FileScope() { setFileDialogHandler(m_old); }

private:
    FileDialogHandler m_old;
};

} // namespace

void TestQuestionDialog::initTestCase()
{
    m_artwork.load();
    QVERIFY(m_dir.isValid());
}

void TestQuestionDialog::init()
{
    m_messages = std::make_unique<MessageRecorder>();
    // A new dialog for each row, given the default picture and shown, so every test starts from
    // the state that newQuestionState checks.
    m_form = std::make_unique<QuestionDialog>(m_artwork);
    m_form->setDefaultPicture();
    m_form->show();
}

void TestQuestionDialog::cleanup()
{
    // The dialog goes first and its recorder second, in the reverse order of creation in init.
    m_form.reset();
    m_messages.reset();
}

void TestQuestionDialog::fillIn(const QString &text, const QString &correct, const QStringList &wrong)
{
    // Set, not typed, so these values skip the per-keystroke handling that forbiddenCharacters and
    // pastedLineBreaks exercise.
    m_form->questionEdit->setText(text);
    m_form->rightAnswerEdit->setText(correct);
    for (const QString &answer : wrong) {
        // A real click, so each wrong answer goes through the same path the author uses; the
        // newest edit is always last in wrongAnswerEdits().
        QTest::mouseClick(m_form->addWrongAnswerButton, Qt::LeftButton);
        m_form->wrongAnswerEdits().last()->setText(answer);
    }
}

QLineEdit *TestQuestionDialog::editNamed(const QString &which) const
{
    if (which == QLatin1String("question"))
        return m_form->questionEdit;
    if (which == QLatin1String("correct"))
        return m_form->rightAnswerEdit;
    // QList::value returns null rather than failing when no wrong answer exists.
    return m_form->wrongAnswerEdits().value(0);
}

void TestQuestionDialog::newQuestionState()
{
    // With nothing filled in, only the add and preview buttons are enabled, and the dialog uses
    // the default picture.
    QVERIFY(m_form->questionEdit->text().isEmpty());
    QVERIFY(m_form->rightAnswerEdit->text().isEmpty());
    QVERIFY(m_form->m_usesDefaultPicture);
    QCOMPARE(m_form->m_picture, m_artwork.pictures().defaultPicture);
    QCOMPARE(m_form->wrongAnswerCount(), 0);
    QVERIFY(!m_form->saveButton->isEnabled());
    QVERIFY(!m_form->removeWrongAnswerButton->isEnabled());
    QVERIFY(!m_form->clearPictureButton->isEnabled());
    QVERIFY(m_form->addWrongAnswerButton->isEnabled());
    QVERIFY(m_form->previewButton->isEnabled());
    // These length limits also bound what wholeText and saveChecks can put into the edits.
    QCOMPARE(m_form->questionEdit->maxLength(), 400);
    QCOMPARE(m_form->rightAnswerEdit->maxLength(), 130);
}

void TestQuestionDialog::saveButtonRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("correct");
    QTest::addColumn<QStringList>("wrong");
    QTest::addColumn<bool>("enabled");
    QTest::addRow("all filled") << "2+2?" << "4" << QStringList{"5"} << true;
    // Spaces alone count as filled for the button; saveChecks shows that saving still refuses
    // them, with CannotSaveYet.
    QTest::addRow("spaces count") << " " << " " << QStringList{" "} << true;
    QTest::addRow("no wrong answer yet") << "2+2?" << "4" << QStringList{} << false;
    // Every wrong-answer edit must be non-empty, not just one of them.
    QTest::addRow("one wrong answer empty") << "2+2?" << "4" << QStringList{"5", ""} << false;
    QTest::addRow("question empty") << "" << "4" << QStringList{"5"} << false;
    QTest::addRow("correct answer empty") << "2+2?" << "" << QStringList{"5"} << false;
}

void TestQuestionDialog::saveButtonRule()
{
    QFETCH(QString, text);
    QFETCH(QString, correct);
    QFETCH(QStringList, wrong);
    QFETCH(bool, enabled);
    fillIn(text, correct, wrong);
    QCOMPARE(m_form->saveButton->isEnabled(), enabled);
    // Clearing the last wrong answer shows that the rule is checked again on each edit, not only
    // when the edit is added.
    if (enabled) { // emptying any edit disables it again
        m_form->wrongAnswerEdits().last()->clear();
        QVERIFY(!m_form->saveButton->isEnabled());
    }
}

void TestQuestionDialog::forbiddenCharacters_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("warnings");
    // One warning per character refused while typing: "a|b" loses its separator with one warning,
    // "x|y|" loses two with two warnings, while the question keeps the separator.
    QTest::addRow("separator in the correct answer") << "correct" << "a|b" << "ab" << 1;
    QTest::addRow("separators in a wrong answer") << "wrong" << "x|y|" << "xy" << 2;
    QTest::addRow("separator in the question stays") << "question" << "a|b" << "a|b" << 0;
    QTest::addRow("emoji in the question") << "question" << "кот🐱" << "кот" << 1;
    // Both characters are refused, so the edit ends empty and there are two warnings; the emoji
    // row gives one warning even though the emoji takes two UTF-16 units.
    QTest::addRow("other script in a wrong answer") << "wrong" << "日本" << "" << 2;
    QTest::addRow("Windows-1251 letters and signs kept") << "correct" << "Ёжик №1 — «да»" << "Ёжик №1 — «да»" << 0;
    // Look-alikes become their Windows-1251 stand-ins without a warning.
    QTest::addRow("minus and times in the question") << "question" << "3 × 4 − 2 ÷ 1" << "3 · 4 - 2 : 1" << 0;
    QTest::addRow("hyphens in the correct answer") << "correct" << "а‑б‐в" << "а-б-в" << 0;
    QTest::addRow("reversed quote and prime in a wrong answer") << "wrong" << "‟да‟ 5′" << "“да“ 5'" << 0;
    // The minus is replaced without a message and only the emoji raises one, so the warning count
    // counts refused characters and nothing else.
    QTest::addRow("look-alike beside a character without one") << "question" << "5 − 🐱" << "5 - " << 1;
}

void TestQuestionDialog::forbiddenCharacters()
{
    QFETCH(QString, edit);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(int, warnings);
    // A wrong-answer edit must exist before editNamed can return one for the "wrong" rows.
    QTest::mouseClick(m_form->addWrongAnswerButton, Qt::LeftButton);
    QLineEdit *target = editNamed(edit);
    target->setFocus();
    // typeText sends key events, so the filtering is tested as the author meets it, not through
    // setText.
    typeText(target, typed);
    QCOMPARE(target->text(), kept);
    // The expected list is warnings copies of InvalidChars: one warning for each refused
    // character.
    QCOMPARE(m_messages->texts(), QStringList(warnings, InvalidChars));
    for (const MessageRecorder::Message &message : m_messages->messages)
        QCOMPARE(message.kind, MessageRecorder::Message::Warning);
}

void TestQuestionDialog::wrongAnswerLayout_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("width");
    // One edit keeps the two-edit width of 300 and stays in the left half.
    QTest::addRow("one edit, left half") << 1 << 300;
    QTest::addRow("two edits") << 2 << 300;
    // Edits are placed 8 apart from x = 8, at y = (73 − 21) / 2 = 26; three edits of 197 start at
    // 8, 213 and 418, and four of 146 at 8, 162, 316 and 470, so the right edge is 616 for two
    // edits and four edits and 615 for three.
    QTest::addRow("three edits") << 3 << 197;
    QTest::addRow("four edits") << 4 << 146;
}

void TestQuestionDialog::wrongAnswerLayout()
{
    QFETCH(int, count);
    QFETCH(int, width);
    for (int i = 0; i < count; ++i)
        QTest::mouseClick(m_form->addWrongAnswerButton, Qt::LeftButton);
    const QList<QLineEdit *> edits = m_form->wrongAnswerEdits();
    QCOMPARE(edits.size(), count);
    for (int k = 0; k < count; ++k) {
        QCOMPARE(edits[k]->parentWidget(), m_form->wrongAnswersBox);
        QCOMPARE(edits[k]->geometry(), QRect(8 + k * (width + 8), (73 - 21) / 2, width, 21));
        QVERIFY(edits[k]->isVisible());
        QCOMPARE(edits[k]->maxLength(), 130);
    }
    QCOMPARE(m_form->focusWidget(), edits.last()); // "Добавить" puts the cursor into the new edit
    // The add button is disabled once the fourth edit exists, and the remove button is enabled
    // whenever there is at least one edit.
    QCOMPARE(m_form->addWrongAnswerButton->isEnabled(), count < 4);
    QVERIFY(m_form->removeWrongAnswerButton->isEnabled());
}

// The author clicks "Добавить" and types on: the text lands in the new wrong
// answer, not in the field the cursor was in before. Filling the dialog with a
// stored question's answers moves no cursor.
void TestQuestionDialog::typingAfterAddGoesIntoTheNewAnswer()
{
    m_form->activateWindow();
    // Focus checks need an active window; without one, focusWidget() may not follow setFocus().
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    m_form->rightAnswerEdit->setFocus();
    // Each typeText goes to whatever has the focus now, so the expected answers only come out if
    // each add click moves the focus into the new edit.
    typeText(QApplication::focusWidget(), QStringLiteral("12"));
    QTest::mouseClick(m_form->addWrongAnswerButton, Qt::LeftButton);
    typeText(QApplication::focusWidget(), QStringLiteral("11"));
    QTest::mouseClick(m_form->addWrongAnswerButton, Qt::LeftButton);
    typeText(QApplication::focusWidget(), QStringLiteral("13"));
    // answers() lists the correct answer first and then the wrong answers in the order they were
    // added.
    QCOMPARE(m_form->answers(), (QStringList{"12", "11", "13"}));

    m_form->questionEdit->setFocus();
    // The first entry of the list is skipped: answers() afterwards starts with the correct-answer
    // edit's own text, as wrongAnswersAtMostFour shows.
    m_form->setWrongAnswers({"12", "1", "2"});
    QCOMPARE(QApplication::focusWidget(), m_form->questionEdit);
}

void TestQuestionDialog::wrongAnswersAtMostFour()
{
    for (int i = 0; i < 4; ++i)
        m_form->addEmptyWrongAnswer();
    m_form->addWrongAnswer(QStringLiteral("пятый"));
    QCOMPARE(m_form->wrongAnswerCount(), 4);

    // A stored question with six wrong answers opens with its first four.
    m_form->setWrongAnswers({"верно", "1", "2", "3", "4", "5", "6"});
    // The correct answer stays empty and "5" and "6" are dropped: the list's first entry is
    // skipped and only four wrong answers are taken.
    QCOMPARE(m_form->answers(), (QStringList{"", "1", "2", "3", "4"}));
}

void TestQuestionDialog::removeTakesTheLast()
{
    m_form->setWrongAnswers({"", "первый", "второй", "третий"});
    // The focus is put on the first wrong answer to show that removal does not depend on the
    // focus.
    m_form->wrongAnswerEdits().first()->setFocus();
    QTest::mouseClick(m_form->removeWrongAnswerButton, Qt::LeftButton);
    QCOMPARE(m_form->answers(), (QStringList{"", "первый", "второй"}));
    // With two edits left, they are re-laid out at the two-edit width of 300.
    QCOMPARE(m_form->wrongAnswerEdits()[1]->geometry().width(), 300);
    m_form->removeLastWrongAnswer();
    m_form->removeLastWrongAnswer();
    QCOMPARE(m_form->wrongAnswerCount(), 0);
    // With no edit left, the remove button is disabled again.
    QVERIFY(!m_form->removeWrongAnswerButton->isEnabled());
}

void TestQuestionDialog::saveChecks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("answers");
    // Each row's answers list holds the correct answer first and the wrong answers after it.
    QTest::addColumn<QString>("message"); // empty: the dialog closes with OK
    // Sixty 12-letter words with 59 spaces between them make 779 characters; setText keeps the
    // first 400, the question edit's maxLength, and that is still expected to give TextTooLong.
    const QString longText = QStringList(60, QStringLiteral("многословный")).join(QLatin1Char(' '));
    QTest::addRow("distinct") << "Кто мяукает?" << QStringList{"кошка", "собака"} << "";
    QTest::addRow("correct equals a wrong one") << "Кто?" << QStringList{"кошка", "собака", "кошка"} << EqualAnswers;
    QTest::addRow("two wrong ones equal") << "Кто?" << QStringList{"кошка", "рак", "рак"} << EqualAnswers;
    // Answers that read alike to a pupil: told, naming them as typed.
    QTest::addRow("trailing space differs") << "Сколько?" << QStringList{"7", "7 "} << lookAlike("«7» и «7 »");
    QTest::addRow("letter case differs") << "Кто?" << QStringList{"Кошка", "кошка"} << lookAlike("«Кошка» и «кошка»");
    QTest::addRow("runs of spaces differ")
        << "Кто?" << QStringList{"серый кот", "рыжий", " Серый   кот"} << lookAlike("«серый кот» и « Серый   кот»");
    QTest::addRow("two groups of three and two")
        << "Кто?" << QStringList{"кот", "Пёс", "КОТ", "пёс ", "кот "} << lookAlike("«кот», «КОТ» и «кот »; «Пёс» и «пёс »");
    // An exact duplicate takes precedence: EqualAnswers is shown even though "Кот" only differs in
    // case.
    QTest::addRow("equal as typed: the old message") << "Кто?" << QStringList{"кот", "Кот", "кот"} << EqualAnswers;
    // Spaces alone pass the save-button rule but are refused on save with CannotSaveYet.
    QTest::addRow("an answer of spaces alone") << "Кто?" << QStringList{"кот", "   "} << CannotSaveYet;
    QTest::addRow("a question of spaces alone") << "  " << QStringList{"кот", "пёс"} << CannotSaveYet;
    // After collapsing spaces the two still differ by one letter, so the question saves.
    QTest::addRow("spaces inside differ by one word") << "Кто?" << QStringList{"серый кот", "серый  кит"} << "";
    QTest::addRow("question does not fit") << longText << QStringList{"да", "нет"} << TextTooLong;
    // 130 copies of one character, exactly the answer edit's maxLength, are expected not to fit
    // their card.
    QTest::addRow("answer does not fit") << "Кто?" << QStringList{QString(130, QChar(0x0428)), "нет"} << TextTooLong;
    // Duplicate answers are reported before the text length, so a row with both gives only
    // EqualAnswers.
    QTest::addRow("equal answers checked first") << longText << QStringList{"да", "да"} << EqualAnswers;
}

void TestQuestionDialog::saveChecks()
{
    QFETCH(QString, text);
    QFETCH(QStringList, answers);
    QFETCH(QString, message);
    fillIn(text, answers.first(), answers.mid(1));
    // Every row passes the save-button rule, so each refusal comes from the save checks and not
    // from a disabled button.
    QVERIFY(m_form->saveButton->isEnabled());
    QTest::mouseClick(m_form->saveButton, Qt::LeftButton);
    if (message.isEmpty()) {
        QVERIFY(m_messages->texts().isEmpty());
        QVERIFY(!m_form->isVisible());
        QCOMPARE(m_form->result(), int(QDialog::Accepted));
    } else {
        QCOMPARE(m_messages->texts(), QStringList{message});
        // Save refusals are Notice messages; questions asked on closing are Question messages.
        QCOMPARE(m_messages->messages.first().kind, MessageRecorder::Message::Notice);
        QVERIFY(m_form->isVisible());
    }
}

void TestQuestionDialog::cancelChecksNothing()
{
    fillIn(QStringLiteral("Кто?"), QStringLiteral("да"), {QStringLiteral("да")});
    // The "No" reply answers the save question, so the dialog closes rejected.
    m_messages->choices << MsgChoice::No;
    QTest::mouseClick(m_form->cancelButton, Qt::LeftButton);
    QVERIFY(!m_form->isVisible());
    QCOMPARE(m_form->result(), int(QDialog::Rejected));
    // Even equal answers raise only the save question here: the cancel button does not run the
    // save checks when the author declines.
    QCOMPARE(m_messages->texts(), QStringList{SaveChanges}); // the question only, no check
}

namespace {
// Kept as int data columns and converted back with a cast in closeWithChanges.
enum class Fill { Nothing, Sound, EqualAnswers, NoWrongAnswerText };
enum class Close { Escape, CancelButton, CloseBox };
} // namespace

void TestQuestionDialog::closeWithChanges_data()
{
    QTest::addColumn<int>("fill");
    QTest::addColumn<int>("close");
    QTest::addColumn<int>("choice");
    // -1 means the dialog stays visible; any other value is the QDialog result expected after it
    // closes.
    QTest::addColumn<int>("result"); // -1: the dialog stays open
    QTest::addColumn<QStringList>("messages");
    const int yes = int(MsgChoice::Yes), no = int(MsgChoice::No), cancel = int(MsgChoice::Cancel);
    const int stays = -1, accepted = QDialog::Accepted, rejected = QDialog::Rejected;
    // Without changes the queued reply is never used and the dialog closes rejected with no
    // question asked.
    QTest::addRow("Esc without changes asks nothing") << int(Fill::Nothing) << int(Close::Escape) << yes
                                                      << rejected << QStringList();
    QTest::addRow("close box without changes asks nothing") << int(Fill::Nothing) << int(Close::CloseBox) << yes
                                                            << rejected << QStringList();
    QTest::addRow("Esc, Да saves") << int(Fill::Sound) << int(Close::Escape) << yes << accepted
                                   << QStringList{SaveChanges};
    QTest::addRow("Отмена button, Да saves") << int(Fill::Sound) << int(Close::CancelButton) << yes << accepted
                                             << QStringList{SaveChanges};
    QTest::addRow("close box, Да saves") << int(Fill::Sound) << int(Close::CloseBox) << yes << accepted
                                         << QStringList{SaveChanges};
    QTest::addRow("Esc, Нет discards") << int(Fill::Sound) << int(Close::Escape) << no << rejected
                                       << QStringList{SaveChanges};
    QTest::addRow("close box, Нет discards") << int(Fill::Sound) << int(Close::CloseBox) << no << rejected
                                             << QStringList{SaveChanges};
    QTest::addRow("Esc, Отмена goes back") << int(Fill::Sound) << int(Close::Escape) << cancel << stays
                                           << QStringList{SaveChanges};
    QTest::addRow("Отмена button, Отмена goes back") << int(Fill::Sound) << int(Close::CancelButton) << cancel
                                                     << stays << QStringList{SaveChanges};
    QTest::addRow("close box, Отмена goes back") << int(Fill::Sound) << int(Close::CloseBox) << cancel << stays
                                                 << QStringList{SaveChanges};
    // Answering "yes" runs the same checks as the save button, so a refusal keeps the dialog open
    // with both messages recorded, the question first.
    QTest::addRow("Да checks as Сохранить does") << int(Fill::EqualAnswers) << int(Close::Escape) << yes << stays
                                                 << QStringList{SaveChanges, EqualAnswers};
    QTest::addRow("Да before the question can be saved") << int(Fill::NoWrongAnswerText) << int(Close::Escape)
                                                         << yes << stays << QStringList{SaveChanges, CannotSaveYet};
}

void TestQuestionDialog::closeWithChanges()
{
    QFETCH(int, fill);
    QFETCH(int, close);
    QFETCH(int, choice);
    QFETCH(int, result);
    QFETCH(QStringList, messages);
    switch (Fill(fill)) {
    case Fill::Nothing:
        break;
    case Fill::Sound:
        fillIn(QStringLiteral("Сколько лап у кошки?"), QStringLiteral("4"), {QStringLiteral("3")});
        break;
    case Fill::EqualAnswers:
        fillIn(QStringLiteral("Сколько лап у кошки?"), QStringLiteral("4"), {QStringLiteral("4")});
        break;
    case Fill::NoWrongAnswerText:
        fillIn(QStringLiteral("Сколько лап у кошки?"), QStringLiteral("4"), {QString()});
        break;
    }
    // Queued before the close, so the save question finds its reply at once.
    m_messages->choices << MsgChoice(choice);
    switch (Close(close)) {
    case Close::Escape:
        QTest::keyClick(m_form.get(), Qt::Key_Escape);
        break;
    case Close::CancelButton:
        QTest::mouseClick(m_form->cancelButton, Qt::LeftButton);
        break;
    case Close::CloseBox:
        // close() goes through the dialog's close handling, as a click on the window's close box
        // would.
        m_form->close();
        break;
    }
    QCOMPARE(m_messages->texts(), messages);
    // The first message, when there is one, is always the save question.
    if (!messages.isEmpty())
        QCOMPARE(m_messages->messages.first().kind, MessageRecorder::Message::Question);
    QCOMPARE(m_form->isVisible(), result == -1);
    if (result != -1)
        QCOMPARE(m_form->result(), result);
}

void TestQuestionDialog::liveNoFitLine()
{
    // 120 copies of one letter, which the comment says is wider than the board, so the question
    // alone makes the label appear.
    const QString longWord(120, QLatin1Char('x')); // wider than the board
    fillIn(QStringLiteral("Кто?"), QStringLiteral("да"), {QStringLiteral("нет")});
    // All three fields already hold short texts, so the label starts hidden and only the long
    // question shows it.
    QVERIFY(!m_form->noFitLabel->isVisible());
    m_form->questionEdit->setText(longWord);
    QVERIFY(m_form->noFitLabel->isVisible());
    QCOMPARE(m_form->noFitLabel->text(), TextTooLong);
    QCOMPARE(m_form->noFitLabel->palette().color(QPalette::WindowText), QColor(Qt::red));
    // Between the preview and the question's group, whole.
    QVERIFY(m_form->noFitLabel->geometry().top() >= m_form->scenePanel->geometry().bottom());
    QVERIFY(m_form->noFitLabel->geometry().bottom() < m_form->questionGroup->geometry().top());
    QCOMPARE(clippedCaptions(m_form.get()), QStringList());
    saveScreenshot(m_form.get(), QStringLiteral("QuestionDialog-text-does-not-fit"));
    // The live label does not stop the save button from being enabled; clicking still runs the
    // check and refuses with the same text.
    QTest::mouseClick(m_form->saveButton, Qt::LeftButton); // saving still refuses
    QCOMPARE(m_messages->texts(), QStringList{TextTooLong});
    QVERIFY(m_form->isVisible());
    m_form->questionEdit->setText(QStringLiteral("Кто?"));
    QVERIFY(!m_form->noFitLabel->isVisible());
    // An answer too long for its card counts too.
    m_form->rightAnswerEdit->setText(QStringLiteral("Превысокомногорассмотрительствующий"));
    m_form->wrongAnswerEdits().last()->setText(QStringLiteral("Превысокомногорассмотрительствующая"));
    for (int i = 0; i < 3; ++i)
        m_form->addWrongAnswer(QStringLiteral("ответ %1").arg(i));
    QVERIFY(m_form->noFitLabel->isVisible());
}

void TestQuestionDialog::enterSaves_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("filled");
    QTest::addRow("question text") << "questionEdit" << true;
    QTest::addRow("question text whole") << "wholeTextEdit" << true;
    QTest::addRow("correct answer") << "rightAnswerEdit" << true;
    QTest::addRow("wrong answer") << "wrong" << true;
    // The file dialog is answered once before Enter is pressed; the row checks that Enter on the
    // picture button does not open it again.
    QTest::addRow("picture button after a choice") << "choosePictureButton" << true;
    QTest::addRow("clear button") << "clearPictureButton" << true;
    QTest::addRow("add button") << "addWrongAnswerButton" << true;
    QTest::addRow("remove button") << "removeWrongAnswerButton" << true;
    QTest::addRow("preview button") << "previewButton" << true;
    QTest::addRow("cancel button") << "cancelButton" << true;
    // With the question empty the save button is disabled, so Enter does nothing: the dialog stays
    // visible and its result is still the default Rejected.
    QTest::addRow("picture button, save disabled") << "choosePictureButton" << false;
}

void TestQuestionDialog::enterSaves()
{
    QFETCH(QString, focus);
    QFETCH(bool, filled);
    // Only the question text decides whether saving is possible; the answers are always filled.
    fillIn(filled ? QStringLiteral("Какого цвета?") : QString(), QStringLiteral("красный"), {QStringLiteral("синий")});
    const QString path = m_dir.filePath(QStringLiteral("enter.bmp"));
    QImage picture(40, 30, QImage::Format_RGB888);
    picture.fill(Qt::red);
    writeFile(path, encodeBmp(picture));
    int fileDialogs = 0;
    // Set directly rather than through FileScope so that each call is counted; it is restored by
    // hand after Enter.
    const FileDialogHandler oldFile = setFileDialogHandler([&](const FileDialogRequest &) {
        ++fileDialogs;
        return path;
    });
    QTest::mouseClick(m_form->choosePictureButton, Qt::LeftButton);
    QCOMPARE(fileDialogs, 1);
    int modals = 0;
    // Counts any modal window from here on, so Enter on the preview button would be seen as a
    // modal being opened.
    ModalScope modal([&](QDialog &) { ++modals; });

    // Every name except "wrong" is looked up by object name among the dialog's children.
    QWidget *target = focus == QLatin1String("wrong") ? m_form->wrongAnswerEdits().value(0)
                                                      : m_form->findChild<QWidget *>(focus);
    QVERIFY(target);
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Return);
    setFileDialogHandler(oldFile);
    // Enter saves, whatever has the focus; no other button takes it.
    QCOMPARE(fileDialogs, 1);
    QCOMPARE(modals, 0);
    // After Enter, the dialog closes only when save is possible; the picture stays chosen and the
    // wrong-answer count stays at one, so Enter did not trigger the clear, add or remove buttons.
    QCOMPARE(m_form->isVisible(), !filled);
    QCOMPARE(m_form->result(), filled ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(m_form->wrongAnswerCount(), 1);
    QVERIFY(!m_form->m_usesDefaultPicture);
}

void TestQuestionDialog::pastedLineBreaks_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("cursorAfter");
    // "Строка1 Строка2" is 7 + 1 + 7 = 15 characters; each kind of line break becomes one space,
    // with CR LF counting as one break.
    QTest::addRow("LF into the question") << "question" << "" << 0 << "Строка1\nСтрока2" << "Строка1 Строка2" << 15;
    QTest::addRow("CR LF into the correct answer") << "correct" << "" << 0 << "Строка1\r\nСтрока2" << "Строка1 Строка2" << 15;
    QTest::addRow("CR into a wrong answer") << "wrong" << "" << 0 << "Строка1\rСтрока2" << "Строка1 Строка2" << 15;
    QTest::addRow("line separator into the question")
        << "question" << "" << 0 << "Строка1\u2028Строка2" << "Строка1 Строка2" << 15;
    QTest::addRow("paragraph separator into the correct answer")
        << "correct" << "" << 0 << "Строка1\u2029Строка2" << "Строка1 Строка2" << 15;
    // Pasting "x\r\ny\n" at position 1 of "ab" inserts "x y " (the CR LF and the trailing LF each
    // become one space), giving "ax y b" with the cursor at 1 + 4 = 5.
    QTest::addRow("lines pasted mid-text, cursor after them")
        << "question" << "ab" << 1 << "x\r\ny\n" << "ax y b" << 5;
    // Line breaks and look-alikes are handled in the same paste, and neither raises a warning.
    QTest::addRow("lines and a minus sign into a wrong answer")
        << "wrong" << "" << 0 << "7 − 2\r\n= 5" << "7 - 2 = 5" << 9;
}

void TestQuestionDialog::pastedLineBreaks()
{
    QFETCH(QString, edit);
    QFETCH(QString, before);
    QFETCH(int, cursor);
    QFETCH(QString, pasted);
    QFETCH(QString, kept);
    QFETCH(int, cursorAfter);
    // A wrong-answer edit must exist for the "wrong" rows; the other rows just have an extra empty
    // one.
    QTest::mouseClick(m_form->addWrongAnswerButton, Qt::LeftButton);
    QLineEdit *target = editNamed(edit);
    target->setText(before);
    target->setFocus();
    target->setCursorPosition(cursor);
    QGuiApplication::clipboard()->setText(pasted);
    // Ctrl+V pastes from the system clipboard set just above, so the paste goes through the edit's
    // own key handling.
    QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(target->text(), kept);
    QCOMPARE(target->cursorPosition(), cursorAfter);
    QVERIFY(m_messages->texts().isEmpty());
}

void TestQuestionDialog::pictureChoice_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("message"); // empty: the picture is taken
    // The same detail text is expected for a truncated JPEG and a truncated GIF.
    const QString cutShort = QStringLiteral("файл обрывается (записан или скачан не полностью)");
    const QImage red = [] {
        QImage image(640, 480, QImage::Format_RGB888);
        image.fill(qRgb(220, 20, 20));
        return image;
    }();
    // Each format loads whatever the case of its extension, as the upper-case GIF row shows.
    QTest::addRow("jpeg") << "red.jpg" << makeJpeg(red) << "";
    QTest::addRow("capital GIF") << "RED.GIF" << makeGif(red) << "";
    QTest::addRow("bmp") << "red.bmp" << encodeBmp(red) << "";
    QTest::addRow("png") << "red.png" << makePng(red) << "";
    // The extension is allowed but the content does not match it, so the error names the file and
    // the unrecognised format.
    QTest::addRow("jpeg named png") << "red.png" << makeJpeg(red) << cannotOpen("red.png", "формат файла не распознан");
    // Extensions outside the accepted set, or no extension at all, are refused by type before the
    // file is read.
    QTest::addRow("tif extension") << "red.tif" << makeJpeg(red) << WrongType;
    QTest::addRow("no extension") << "red" << makeJpeg(red) << WrongType;
    QTest::addRow("damaged jpeg") << "bad.jpg" << makeJpeg(red).left(20) << cannotOpen("bad.jpg", cutShort);
    QTest::addRow("half-downloaded jpeg") << "half.jpg" << makeJpeg(red).chopped(300) << cannotOpen("half.jpg", cutShort);
    QTest::addRow("half-downloaded gif") << "half.gif" << makeGif(red).chopped(3000) << cannotOpen("half.gif", cutShort);
    // The header is edited to claim a huge size; BMP and GIF reject it with different detail
    // texts.
    QTest::addRow("bmp claiming 60000x60000") << "huge.bmp" << withBmpSize(encodeBmp(red), 60000, 60000)
                                              << cannotOpen("huge.bmp", "недопустимый размер рисунка 60000x60000");
    QTest::addRow("gif claiming 60000x60000") << "huge.gif" << withGifSize(makeGif(red), 60000, 60000)
                                              << cannotOpen("huge.gif", "картинка слишком велика");
}

void TestQuestionDialog::pictureChoice()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, data);
    QFETCH(QString, message);
    message.replace(QLatin1Char('@'), m_dir.path() + QLatin1Char('/'));
    const QString path = m_dir.filePath(name);
    writeFile(path, data);
    // Saved so a refused file can be shown to leave the thumbnail pixel-for-pixel unchanged.
    const QImage thumbBefore = m_form->thumbnailView->m_picture;
    FileScope chosen(path);
    QTest::mouseClick(m_form->choosePictureButton, Qt::LeftButton);
    if (message.isEmpty()) {
        QVERIFY(m_messages->texts().isEmpty());
        QVERIFY(!m_form->m_usesDefaultPicture);
        QVERIFY(m_form->clearPictureButton->isEnabled());
        // A 640×480 source is expected to be stored as 399×300.
        QCOMPARE(m_form->m_picture.size(), QSize(399, 300));
        // (100, 125) is the centre of the 200×250 thumbnail, so it must show the red picture.
        const QColor centre = m_form->thumbnailView->m_picture.pixelColor(100, 125);
        QVERIFY2(centre.red() > 180 && centre.green() < 60, qPrintable(centre.name()));
    } else {
        QCOMPARE(m_messages->texts(), QStringList{message});
        QCOMPARE(m_messages->messages.first().kind, MessageRecorder::Message::Notice);
        // After a refusal, the default picture and the disabled clear button are both kept.
        QVERIFY(m_form->m_usesDefaultPicture);
        QVERIFY(!m_form->clearPictureButton->isEnabled());
        QCOMPARE(m_form->m_picture, m_artwork.pictures().defaultPicture);
        QCOMPARE(m_form->thumbnailView->m_picture, thumbBefore);
    }
}

void TestQuestionDialog::pictureWarnings_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("keep");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("message");
    const QString thin = QStringLiteral("После уменьшения картинка будет высотой 1 пикс. и почти не будет видна.\r\n");
    const QString dot = QStringLiteral("Картинка размером 2×2 пикс. слишком мала и почти не будет видна.\r\n");
    const QString animation = QStringLiteral("Это GIF-анимация: будет сохранён только первый кадр.\r\n");
    // The 5000×4 strip is expected to keep 480 columns with its 4 rows scaled down to 1, and the
    // question says so before asking.
    QTest::addRow("5000x4 strip kept") << "strip.png" << makePng(bands(5000, 4)) << true << QSize(480, 1)
                                       << thin + KeepPicture;
    QTest::addRow("5000x4 strip dropped") << "strip.png" << makePng(bands(5000, 4)) << false << QSize()
                                          << thin + KeepPicture;
    QTest::addRow("2x2 dot dropped") << "dot.bmp" << encodeBmp(bands(2, 2)) << false << QSize() << dot + KeepPicture;
    // Only the first frame is kept, at its own 90×60 size.
    QTest::addRow("animated gif kept") << "moving.gif" << makeAnimatedGif({bands(90, 60), bands(90, 60)}) << true
                                       << QSize(90, 60) << animation + KeepPicture;
    QTest::addRow("animated gif dropped") << "moving.gif" << makeAnimatedGif({bands(90, 60), bands(90, 60)})
                                          << false << QSize() << animation + KeepPicture;
}

// A picture that would hardly show, or an animation, is taken only when the
// author says so; otherwise the picture stays as it was.
void TestQuestionDialog::pictureWarnings()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, data);
    QFETCH(bool, keep);
    QFETCH(QSize, size);
    QFETCH(QString, message);
    message.replace(QLatin1Char('@'), m_dir.path() + QLatin1Char('/'));
    const QString path = m_dir.filePath(name);
    writeFile(path, data);
    const QImage thumbBefore = m_form->thumbnailView->m_picture;
    // The reply to the "keep this picture?" question, queued before the click that asks it.
    m_messages->answers << keep;
    FileScope chosen(path);
    QTest::mouseClick(m_form->choosePictureButton, Qt::LeftButton);
    // The warning line and KeepPicture arrive together as a single message of kind Question.
    QCOMPARE(m_messages->texts(), QStringList{message});
    QCOMPARE(m_messages->messages.first().kind, MessageRecorder::Message::Question);
    QCOMPARE(m_form->m_usesDefaultPicture, !keep);
    QCOMPARE(m_form->clearPictureButton->isEnabled(), keep);
    if (keep) {
        QCOMPARE(m_form->m_picture.size(), size);
        QVERIFY(m_form->thumbnailView->m_picture != thumbBefore);
        saveScreenshot(m_form.get(), QStringLiteral("QuestionDialog-kept-") + QFileInfo(name).baseName());
    } else {
        QCOMPARE(m_form->m_picture, m_artwork.pictures().defaultPicture);
        QCOMPARE(m_form->thumbnailView->m_picture, thumbBefore);
    }
}

void TestQuestionDialog::thumbnailAfterClear()
{
    QImage blue(300, 200, QImage::Format_RGB888);
    blue.fill(qRgb(20, 20, 220));
    const QString path = m_dir.filePath(QStringLiteral("blue.bmp"));
    writeFile(path, encodeBmp(blue));
    {
        FileScope chosen(path);
        QTest::mouseClick(m_form->choosePictureButton, Qt::LeftButton);
    }
    // The blue picture fills the thumbnail centre.
    QCOMPARE(m_form->thumbnailView->m_picture.pixel(100, 125), qRgb(20, 20, 220));
    saveScreenshot(m_form.get(), QStringLiteral("QuestionDialog-picture"));

    QTest::mouseClick(m_form->clearPictureButton, Qt::LeftButton);
    QVERIFY(m_form->m_usesDefaultPicture);
    QVERIFY(!m_form->clearPictureButton->isEnabled());
    QCOMPARE(m_form->m_picture, m_artwork.pictures().defaultPicture);
    const QImage &thumb = m_form->thumbnailView->m_picture;
    // After clearing, the thumbnail keeps its 200×250 size but shows the default picture without
    // its background colour, on white.
    QCOMPARE(thumb.size(), QSize(200, 250));
    int drawn = 0;
    for (int y = 0; y < thumb.height(); ++y)
        for (int x = 0; x < thumb.width(); ++x) {
            // Alpha is masked off so that only the colour is compared.
            const QRgb pixel = thumb.pixel(x, y) & RGB_MASK;
            QVERIFY2(pixel != (DefPictureBackground & RGB_MASK), "the standard picture's background shows");
            QVERIFY(pixel != qRgb(20, 20, 220));
            drawn += pixel != (qRgb(255, 255, 255) & RGB_MASK);
        }
    // More than 100 non-white pixels must be drawn; without the default picture's background, a
    // white corner shows the rest is white.
    QVERIFY(drawn > 100); // the question mark
    QCOMPARE(thumb.pixel(0, 0), qRgb(255, 255, 255));
}

void TestQuestionDialog::previewOnlyWhenShown()
{
    QuestionDialog form(m_artwork);
    form.setDefaultPicture();
    form.questionEdit->setText(QStringLiteral("Сколько лап у кошки?"));
    form.rightAnswerEdit->setText(QStringLiteral("четыре"));
    form.setWrongAnswers({QString(), QStringLiteral("три")});
    // Filling a hidden dialog composes no preview; the scene is built only once the dialog is
    // shown.
    QVERIFY(form.sceneView->isHidden());
    QVERIFY(form.sceneView->m_picture.isNull()); // filling composes nothing

    form.show();
    QVERIFY(form.sceneView->isVisible());
    Question question;
    form.makeQuestion(question);
    // The expected preview is the full scene stretched to 484×300, drawn from the same Question
    // that makeQuestion builds.
    QImage expected(484, 300, QImage::Format_RGB888);
    stretchBitmap(sceneOf(m_artwork, question), expected);
    QCOMPARE(form.sceneView->m_picture, expected);

    // The correct answer stands first: swapping the answers changes the picture.
    std::swap(question.answers[0], question.answers[1]);
    stretchBitmap(sceneOf(m_artwork, question), expected);
    QVERIFY(form.sceneView->m_picture != expected);

    const QImage before = form.sceneView->m_picture;
    typeText(form.questionEdit, QStringLiteral("!"));
    // One typed character is enough to change the picture, so the scene is rebuilt as the text
    // changes.
    QVERIFY(form.sceneView->m_picture != before); // every keystroke composes the scene again
}

void TestQuestionDialog::fullSizePreview()
{
    fillIn(QStringLiteral("Что растёт на ёлке?"), QStringLiteral("шишки"), {QStringLiteral("яблоки")});
    Question question;
    m_form->makeQuestion(question);
    QImage shown;
    {
        // The preview window is modal, so the handler receives it; it captures the picture and
        // closes it with Escape before the modal call returns.
        ModalScope modal([&shown](QDialog &dialog) {
            if (auto *preview = qobject_cast<PreviewWindow *>(&dialog)) {
                shown = preview->sceneView->m_picture;
                saveScreenshot(preview, QStringLiteral("PreviewWindow-question"));
                QTest::keyClick(preview, Qt::Key_Escape);
            }
        });
        QTest::mouseClick(m_form->previewButton, Qt::LeftButton);
    }
    // The preview equals sceneOf, which is SceneWidth × SceneHeight, so it shows the scene
    // unscaled.
    QCOMPARE(shown.size(), QSize(776, 488));
    QCOMPARE(shown, sceneOf(m_artwork, question));
    // Closing the preview leaves the question dialog open.
    QVERIFY(m_form->isVisible());
}

void TestQuestionDialog::wholeText_data()
{
    QTest::addColumn<QString>("typed");   // into the field of the whole text
    QTest::addColumn<QString>("stored");  // the question's text, one line
    QTest::addRow("short") << "Сколько будет 2 + 2?" << "Сколько будет 2 + 2?";
    // A question of words as long as a question may be, and one longer.
    QString words;
    // Appends whole sentences until at least 410 characters are there, so the 400 and 410 prefixes
    // both end mid-word.
    while (words.size() < 410)
        words += QStringLiteral("Сколько будет семь умножить на восемь и ещё прибавить шесть? ");
    QTest::addRow("400 characters") << words.left(400) << words.left(400);
    // Typing 410 characters stores only the first 400, the question's length limit.
    QTest::addRow("longer than 400") << words.left(410) << words.left(400);
    QTest::addRow("line breaks become spaces") << "Первая строка\nвторая\r\nтретья" << "Первая строка вторая третья";
    QTest::addRow("look-alikes replaced") << "3 × 4 − 2" << "3 · 4 - 2";
}

// The strip below the original controls shows the question's text whole, wrapped,
// and what is typed there is the question's text, kept one line; the original
// controls stay where they always were.
void TestQuestionDialog::wholeText()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    // The original controls keep their fixed places; the whole-text strip starts at y = 530 and is
    // the bottom of the dialog, as the height check shows.
    QCOMPARE(m_form->questionGroup->geometry(), QRect(8, 328, 512, 65));
    QCOMPARE(m_form->questionEdit->geometry(), QRect(8, 24, 496, 21));
    QCOMPARE(m_form->saveButton->geometry(), QRect(557, 489, 89, 25));
    QCOMPARE(m_form->wholeTextStrip->geometry().top(), 530);
    QCOMPARE(m_form->height(), 530 + m_form->wholeTextStrip->height());
    m_form->wholeTextEdit->setFocus();
    // Inserted in one go, like a paste, and then mirrored into the one-line question edit.
    m_form->wholeTextEdit->insertPlainText(typed);
    QCOMPARE(m_form->questionEdit->text(), stored);
    // The whole-text field is rewritten to the stored form, so breaks and look-alikes do not
    // remain there either.
    QCOMPARE(m_form->wholeTextEdit->toPlainText(), stored);
    // A screenshot is taken only for the row whose typed length equals MaxQuestionTextLength.
    if (typed.size() == MaxQuestionTextLength)
        saveScreenshot(m_form.get(), QStringLiteral("QuestionDialog-whole-text"));
    // Polled, because the layout may settle after the text changes; a maximum of 0 means the whole
    // text fits without scrolling.
    QTRY_COMPARE(m_form->wholeTextEdit->verticalScrollBar()->maximum(), 0); // all of it shows
    // Line breaks have become spaces, so the document holds a single block.
    QCOMPARE(m_form->wholeTextEdit->document()->blockCount(), 1);
    // And the other way round: what is typed into the original field shows there.
    m_form->questionEdit->setText(QStringLiteral("Другой вопрос"));
    // The link works in both directions: setting the question edit refreshes the whole-text field.
    QCOMPARE(m_form->wholeTextEdit->toPlainText(), QStringLiteral("Другой вопрос"));
    QCOMPARE(clippedCaptions(m_form.get()), QStringList());
}

QTEST_MAIN(TestQuestionDialog)
#include "tst_questiondialog.moc"
