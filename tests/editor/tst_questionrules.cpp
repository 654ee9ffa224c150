// The question rules, one table for every place a question is written: the rules
// themselves, the editor's question dialog and vqetool build give each row the same
// verdict. Then every problem of a question at once, each with its message.
#include "editor/QuestionDialog.h"
#include "platform/Cp1251.h"
#include "platform/Messages.h"
#include "scene/QuestionScene.h"
#include "store/QuestionRules.h"
#include "store/ListStore.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Checks that three routes a question can take (the rules function, the question dialog driven by
// simulated clicks, and the vqetool build run as a child process) each accept or refuse every row
// of one shared table and keep the same texts. Each route returns a Written, empty when refused,
// so all three compare against the same "stored" column. A second table lists, for flawed
// questions, every problem questionProblems reports, in its order, as "index: message".
// initTestCase loads the shared artwork before any dialog row runs, and a last test pins the
// inclusive length limits.
const QString VqeTool = QStringLiteral(VELMO_BINARY_DIR "/vqetool");
// Upper bound on the wait for one vqetool build; the exit status and code read afterwards decide
// the row.
constexpr int ProcessTimeoutMs = 60000;

// A question as it is written and as it is stored: the text, then the answers,
// the correct one first. An empty one: the question is refused.
using Written = QStringList;

// What the author wrote with the look-alikes replaced and the spaces at the ends
// of each text dropped, as every place writes it.
Written withStandIns(const Written &written)
{
    Written result;
    for (const QString &text : written)
        result << replaceCp1251LookAlikes(text).trimmed();
    return result;
}

// The rules' verdict: the normalized question when questionProblems finds nothing, otherwise
// empty. first() needs at least one text, which every table row has.
Written byTheRules(const Written &written)
{
    const Written question = withStandIns(written);
    return questionProblems(question.first(), question.mid(1)).isEmpty() ? question : Written();
}

// The question pasted into the dialog, a wrong answer after each "Добавить", and
// saved: what the dialog holds when it closed with OK and changed nothing but the
// look-alikes.
Written byTheDialog(SceneArtwork &artwork, const Written &written)
{
    MessageRecorder messages;
    QuestionDialog form(artwork);
    // show() is needed so that isVisible() after the save click tells whether the dialog closed.
    form.setDefaultPicture();
    form.show();
    form.questionEdit->setText(written.first());
    // value(1) gives an empty correct answer for a row with only a question, instead of reading
    // past the end.
    form.rightAnswerEdit->setText(written.value(1));
    for (const QString &answer : written.mid(2)) {
        // A disabled add button means the dialog takes no more wrong answers, so the row counts as
        // refused, as with five wrong answers.
        if (!form.addWrongAnswerButton->isEnabled())
            return {}; // no room for it
        QTest::mouseClick(form.addWrongAnswerButton, Qt::LeftButton);
        // Each click adds a new wrong-answer edit; the newest one is filled.
        form.wrongAnswerEdits().last()->setText(answer);
    }
    if (!form.saveButton->isEnabled())
        return {};
    QTest::mouseClick(form.saveButton, Qt::LeftButton);
    // Still visible or not accepted: the dialog did not close with OK, which is a refusal.
    if (form.isVisible() || form.result() != QDialog::Accepted)
        return {};
    Question stored; // as the main window stores it
    form.makeQuestion(stored);
    const Written held = Written{stored.text} + stored.answers;
    // Any change beyond look-alikes and end spaces yields empty, which fails every row that
    // expects the question to be kept.
    return held == withStandIns(written) ? held : Written();
}

// The question written as a list source and built: what the list file holds.
Written byTheBuild(const Written &written)
{
    // The directory and everything built in it are removed when this function returns, after the
    // list has been read.
    QTemporaryDir dir;
    // The source gives a "name:" line, the question after "? ", the correct answer after "= " and
    // each wrong one after "- ", all as UTF-8.
    QByteArray source = "name: Проба\n? " + written.first().toUtf8() + "\n";
    for (qsizetype i = 1; i < written.size(); ++i)
        source += (i == 1 ? "= " : "- ") + written[i].toUtf8() + "\n";
    QFile file(dir.filePath(QStringLiteral("rules.txt")));
    // A non-empty marker, so a failed write fails refused rows as well, which expect empty.
    if (!file.open(QIODevice::WriteOnly) || file.write(source) != source.size())
        return {QStringLiteral("<source not written>")};
    file.close();

    QProcess process;
    process.start(VqeTool, {QStringLiteral("build"), file.fileName(), QStringLiteral("--out"), dir.filePath(QStringLiteral("out"))});
    process.waitForFinished(ProcessTimeoutMs);
    // A crash or a nonzero exit code is the build's refusal.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    QList<Question> list;
    loadQuestionsFrom(dir.filePath(QStringLiteral("out/rules.vqe")), list);
    if (list.size() != 1)
        return {QStringLiteral("<%1 questions built>").arg(list.size())};
    // Unlike the dialog, the built texts are compared to "stored" directly, with no check against
    // the written texts.
    return Written{list.first().text} + list.first().answers;
}

} // namespace

class TestQuestionRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void rulesTable_data();
    // The three route tests take their rows from rulesTable_data, so they judge identical rows.
    void theRulesJudge_data() { rulesTable_data(); }
    void theRulesJudge();
    void theDialogJudges_data() { rulesTable_data(); }
    void theDialogJudges();
    void theBuildJudges_data() { rulesTable_data(); }
    void theBuildJudges();
    void everyProblemWithItsMessage_data();
    void everyProblemWithItsMessage();
    void limitsAreInclusive();

private:
    // One artwork for every dialog row; it must be loaded in initTestCase before the first dialog
    // is built.
    SceneArtwork m_artwork;
};

void TestQuestionRules::initTestCase()
{
    m_artwork.load();
}

// Questions short enough to fit the scene, so that only the rules decide.
void TestQuestionRules::rulesTable_data()
{
    QTest::addColumn<Written>("written");
    QTest::addColumn<Written>("stored"); // empty: refused

    const Written plain{"Сколько будет 2 + 2?", "4", "5"};
    QTest::addRow("one wrong answer") << plain << plain;
    const Written four{"Сколько будет 2 + 2?", "4", "1", "2", "3", "5"};
    QTest::addRow("four wrong answers") << four << four;
    // Four wrong answers are the most allowed: the row above is kept, this one is refused.
    QTest::addRow("five wrong answers") << Written{"Сколько будет 2 + 2?", "4", "1", "2", "3", "5", "6"} << Written();
    QTest::addRow("no wrong answer") << Written{"Сколько будет 2 + 2?", "4"} << Written();
    QTest::addRow("empty question text") << Written{"", "4", "5"} << Written();
    QTest::addRow("empty correct answer") << Written{"Сколько?", "", "5"} << Written();
    QTest::addRow("empty wrong answer") << Written{"Сколько?", "4", "5", ""} << Written();
    QTest::addRow("correct answer repeated") << Written{"Сколько?", "4", "5", "4"} << Written();
    QTest::addRow("wrong answer repeated") << Written{"Сколько?", "4", "5", "5"} << Written();
    // Two cards a pupil would read alike.
    QTest::addRow("answers differ in letter case") << Written{"Кто мяукает?", "Кошка", "кошка"} << Written();
    // After trimming, "7 " equals the correct answer "7".
    QTest::addRow("answers differ in a trailing space") << Written{"Сколько будет 3 + 4?", "7", "7 "} << Written();
    QTest::addRow("answers differ in runs of spaces") << Written{"Кто?", "серый кот", "серый   кот"} << Written();
    QTest::addRow("spaces around every text dropped") << Written{"  Сколько будет 2 + 2? ", " 4", "5  "}
                                                       << Written{"Сколько будет 2 + 2?", "4", "5"};
    const Written spacesInside{"Кто?", "серый  кот", "серый кит"};
    QTest::addRow("spaces inside kept") << spacesInside << spacesInside;
    // The separator is allowed in question text but refused in an answer, as the row after shows.
    const Written separatorInText{"Что больше: 3 | 4?", "4", "3"};
    QTest::addRow("separator in the question") << separatorInText << separatorInText;
    QTest::addRow("separator in an answer") << Written{"Сколько?", "1|2", "3"} << Written();
    // One character over the limit; limitsAreInclusive shows that exactly 400 passes.
    QTest::addRow("question over 400 characters") << Written{QString(401, u'а'), "4", "5"} << Written();
    QTest::addRow("answer over 130 characters") << Written{"Сколько?", QString(131, u'а'), "5"} << Written();
    QTest::addRow("emoji in an answer") << Written{"Сколько?", "3 🍎", "5"} << Written();
    QTest::addRow("square root in the question") << Written{"Сколько будет √4?", "2", "4"} << Written();
    QTest::addRow("tab in the question") << Written{"Сколько\tбудет?", "1", "2"} << Written();
    const Written signs{"Ёжик №1 — «да»?", "да…", "нет"};
    QTest::addRow("Windows-1251 signs") << signs << signs;
    // The expected texts show "−" stored as "-" and "×" as "·".
    QTest::addRow("minus sign and times") << Written{"Сколько будет 5 − 2 × 1?", "3", "−3"}
                                          << Written{"Сколько будет 5 - 2 · 1?", "3", "-3"};
    // Replacement runs before the duplicate check: "−3" becomes "-3" and equals the correct
    // answer.
    QTest::addRow("minus sign makes two answers equal") << Written{"Сколько?", "-3", "−3"} << Written();
}

void TestQuestionRules::theRulesJudge()
{
    QFETCH(Written, written);
    QFETCH(Written, stored);
    QCOMPARE(byTheRules(written), stored);
}

void TestQuestionRules::theDialogJudges()
{
    QFETCH(Written, written);
    QFETCH(Written, stored);
    QCOMPARE(byTheDialog(m_artwork, written), stored);
}

void TestQuestionRules::theBuildJudges()
{
    QFETCH(Written, written);
    QFETCH(Written, stored);
    QCOMPARE(byTheBuild(written), stored);
}

void TestQuestionRules::everyProblemWithItsMessage_data()
{
    QTest::addColumn<Written>("written");
    QTest::addColumn<QStringList>("problems"); // "answer index: message", -1 the question

    QTest::addRow("sound") << Written{"Кто?", "кот", "пёс"} << QStringList();
    // Index 0 is the correct answer, so indices 1 to 6 are six wrong answers and 5 and 6 exceed
    // the four allowed. The question's problem comes first, then the count, then each answer's in
    // index order; "x" at 4 has none.
    QTest::addRow("everything at once")
        << Written{"", "a|b", "a|b", "", "\t", "x", "y", "z"}
        << QStringList{"-1: пустой текст вопроса",
                       "5: больше 4 неправильных ответов",
                       "6: больше 4 неправильных ответов",
                       "0: символ «|» в ответе",
                       "1: символ «|» в ответе",
                       "1: ответ «a|b» уже есть",
                       "2: пустой ответ",
                       "3: ответ: управляющий символ (например, табуляция)"};
    // With no answers at all, the missing correct answer is reported as an empty answer at index
    // 0.
    QTest::addRow("no answers") << Written{"Кто?"} << QStringList{"-1: нет неправильного ответа", "0: пустой ответ"};
    const QString alike = QStringLiteral(": большие и маленькие буквы не различаются, пробелы по краям не в счёт, "
                                         "несколько пробелов подряд — как один");
    // These texts reach questionProblems untrimmed, so "кот " at 2 only reads like "Кот", while
    // the "кот " at 4 equals the one at 2.
    QTest::addRow("answers that read alike")
        << Written{"Кто?", "Кот", "пёс", "кот ", " Пёс", "кот "}
        << QStringList{"2: ответ «кот » совпадает с «Кот»" + alike,
                       "3: ответ « Пёс» совпадает с «пёс»" + alike,
                       "4: ответ «кот » уже есть"}; // an equal one is named as equal, not as alike
    // "日" plus 130 letters makes 131 characters, so answer 0 gets two problems, the encoding one
    // first.
    QTest::addRow("texts too long and foreign")
        << Written{QString(401, u'ж'), QStringLiteral("日") + QString(130, u'ж'), "нет"}
        << QStringList{"-1: текст вопроса длиннее 400 символов (401)",
                       "0: ответ: символы без кодировки Windows-1251: «日»",
                       "0: ответ длиннее 130 символов (131)"};
}

void TestQuestionRules::everyProblemWithItsMessage()
{
    QFETCH(Written, written);
    QFETCH(QStringList, problems);
    QStringList found;
    for (const RuleProblem &p : questionProblems(written.first(), written.mid(1)))
        found << QStringLiteral("%1: %2").arg(p.answer).arg(p.message);
    QCOMPARE(found, problems);
}

void TestQuestionRules::limitsAreInclusive()
{
    // Exactly 400 and exactly 130 characters raise no problem.
    QVERIFY(questionProblems(QString(400, u'ж'), {QString(130, u'ж'), QStringLiteral("нет")}).isEmpty());
    QVERIFY(listNameProblems(QString(50, u'ж')).isEmpty());
    // 250 characters across a CRLF break raise no problem, while the tab below is a control
    // character.
    QVERIFY(listCommentProblems(QString(124, u'ж') + QStringLiteral("\r\n") + QString(124, u'ж')).isEmpty());
    // value(0) yields a default problem on an empty list, so a missing problem fails the
    // comparison instead of reading past the end.
    QCOMPARE(listNameProblems(QString()).value(0).message, QStringLiteral("у списка нет названия"));
    QCOMPARE(listNameProblems(QString(51, u'ж')).value(0).message, QStringLiteral("название длиннее 50 символов (51)"));
    QCOMPARE(listCommentProblems(QStringLiteral("a\tb")).value(0).rule, Rule::ControlCharacter);
}

QTEST_MAIN(TestQuestionRules)
#include "tst_questionrules.moc"
