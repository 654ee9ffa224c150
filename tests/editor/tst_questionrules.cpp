// The question rules, one table for every place a question is written: the rules
// themselves, the editor's question dialog and vqetool build give each row the same
// verdict. Then every problem of a question at once, each with its message.
#include "editor/QuestionDialog.h"
#include "platform/Cp1251.h"
#include "platform/Messages.h"
#include "scene/VlmUtils.h"
#include "store/QuestionRules.h"
#include "store/VEdUtils.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString VqeTool = QStringLiteral(VELMO_BINARY_DIR "/vqetool");
constexpr int ProcessTimeoutMs = 60000;

// A question as it is written and as it is stored: the text, then the answers,
// the correct one first. An empty one: the question is refused.
using TWritten = QStringList;

// What the author wrote with the look-alikes replaced and the spaces at the ends
// of each text dropped, as every place writes it.
TWritten WithStandIns(const TWritten &written)
{
    TWritten result;
    for (const QString &text : written)
        result << ReplaceCp1251LookAlikes(text).trimmed();
    return result;
}

TWritten ByTheRules(const TWritten &written)
{
    const TWritten question = WithStandIns(written);
    return QuestionProblems(question.first(), question.mid(1)).isEmpty() ? question : TWritten();
}

// The question pasted into the dialog, a wrong answer after each "Добавить", and
// saved: what the dialog holds when it closed with OK and changed nothing but the
// look-alikes.
TWritten ByTheDialog(SceneArtwork &artwork, const TWritten &written)
{
    TMessageRecorder messages;
    QuestionDialog form(artwork);
    form.setDefaultPicture();
    form.show();
    form.questionEdit->setText(written.first());
    form.rightAnswerEdit->setText(written.value(1));
    for (const QString &answer : written.mid(2)) {
        if (!form.addWrongAnswerButton->isEnabled())
            return {}; // no room for it
        QTest::mouseClick(form.addWrongAnswerButton, Qt::LeftButton);
        form.wrongAnswerEdits().last()->setText(answer);
    }
    if (!form.saveButton->isEnabled())
        return {};
    QTest::mouseClick(form.saveButton, Qt::LeftButton);
    if (form.isVisible() || form.result() != QDialog::Accepted)
        return {};
    TVQuery stored; // as the main window stores it
    form.makeQuestion(stored);
    const TWritten held = TWritten{stored.Text} + stored.Answers;
    return held == WithStandIns(written) ? held : TWritten();
}

// The question written as a list source and built: what the list file holds.
TWritten ByTheBuild(const TWritten &written)
{
    QTemporaryDir dir;
    QByteArray source = "name: Проба\n? " + written.first().toUtf8() + "\n";
    for (qsizetype i = 1; i < written.size(); ++i)
        source += (i == 1 ? "= " : "- ") + written[i].toUtf8() + "\n";
    QFile file(dir.filePath(QStringLiteral("rules.txt")));
    if (!file.open(QIODevice::WriteOnly) || file.write(source) != source.size())
        return {QStringLiteral("<source not written>")};
    file.close();

    QProcess process;
    process.start(VqeTool, {QStringLiteral("build"), file.fileName(), QStringLiteral("--out"), dir.filePath(QStringLiteral("out"))});
    process.waitForFinished(ProcessTimeoutMs);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    QList<TVQuery> list;
    LoadQuestionsFrom(dir.filePath(QStringLiteral("out/rules.vqe")), list);
    if (list.size() != 1)
        return {QStringLiteral("<%1 questions built>").arg(list.size())};
    return TWritten{list.first().Text} + list.first().Answers;
}

} // namespace

class TestQuestionRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void rulesTable_data();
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
    SceneArtwork FArtwork;
};

void TestQuestionRules::initTestCase()
{
    FArtwork.load();
}

// Questions short enough to fit the scene, so that only the rules decide.
void TestQuestionRules::rulesTable_data()
{
    QTest::addColumn<TWritten>("written");
    QTest::addColumn<TWritten>("stored"); // empty: refused

    const TWritten plain{"Сколько будет 2 + 2?", "4", "5"};
    QTest::addRow("one wrong answer") << plain << plain;
    const TWritten four{"Сколько будет 2 + 2?", "4", "1", "2", "3", "5"};
    QTest::addRow("four wrong answers") << four << four;
    QTest::addRow("five wrong answers") << TWritten{"Сколько будет 2 + 2?", "4", "1", "2", "3", "5", "6"} << TWritten();
    QTest::addRow("no wrong answer") << TWritten{"Сколько будет 2 + 2?", "4"} << TWritten();
    QTest::addRow("empty question text") << TWritten{"", "4", "5"} << TWritten();
    QTest::addRow("empty correct answer") << TWritten{"Сколько?", "", "5"} << TWritten();
    QTest::addRow("empty wrong answer") << TWritten{"Сколько?", "4", "5", ""} << TWritten();
    QTest::addRow("correct answer repeated") << TWritten{"Сколько?", "4", "5", "4"} << TWritten();
    QTest::addRow("wrong answer repeated") << TWritten{"Сколько?", "4", "5", "5"} << TWritten();
    // Two cards a pupil would read alike.
    QTest::addRow("answers differ in letter case") << TWritten{"Кто мяукает?", "Кошка", "кошка"} << TWritten();
    QTest::addRow("answers differ in a trailing space") << TWritten{"Сколько будет 3 + 4?", "7", "7 "} << TWritten();
    QTest::addRow("answers differ in runs of spaces") << TWritten{"Кто?", "серый кот", "серый   кот"} << TWritten();
    QTest::addRow("spaces around every text dropped") << TWritten{"  Сколько будет 2 + 2? ", " 4", "5  "}
                                                       << TWritten{"Сколько будет 2 + 2?", "4", "5"};
    const TWritten spacesInside{"Кто?", "серый  кот", "серый кит"};
    QTest::addRow("spaces inside kept") << spacesInside << spacesInside;
    const TWritten separatorInText{"Что больше: 3 | 4?", "4", "3"};
    QTest::addRow("separator in the question") << separatorInText << separatorInText;
    QTest::addRow("separator in an answer") << TWritten{"Сколько?", "1|2", "3"} << TWritten();
    QTest::addRow("question over 400 characters") << TWritten{QString(401, u'а'), "4", "5"} << TWritten();
    QTest::addRow("answer over 130 characters") << TWritten{"Сколько?", QString(131, u'а'), "5"} << TWritten();
    QTest::addRow("emoji in an answer") << TWritten{"Сколько?", "3 🍎", "5"} << TWritten();
    QTest::addRow("square root in the question") << TWritten{"Сколько будет √4?", "2", "4"} << TWritten();
    QTest::addRow("tab in the question") << TWritten{"Сколько\tбудет?", "1", "2"} << TWritten();
    const TWritten signs{"Ёжик №1 — «да»?", "да…", "нет"};
    QTest::addRow("Windows-1251 signs") << signs << signs;
    QTest::addRow("minus sign and times") << TWritten{"Сколько будет 5 − 2 × 1?", "3", "−3"}
                                          << TWritten{"Сколько будет 5 - 2 · 1?", "3", "-3"};
    QTest::addRow("minus sign makes two answers equal") << TWritten{"Сколько?", "-3", "−3"} << TWritten();
}

void TestQuestionRules::theRulesJudge()
{
    QFETCH(TWritten, written);
    QFETCH(TWritten, stored);
    QCOMPARE(ByTheRules(written), stored);
}

void TestQuestionRules::theDialogJudges()
{
    QFETCH(TWritten, written);
    QFETCH(TWritten, stored);
    QCOMPARE(ByTheDialog(FArtwork, written), stored);
}

void TestQuestionRules::theBuildJudges()
{
    QFETCH(TWritten, written);
    QFETCH(TWritten, stored);
    QCOMPARE(ByTheBuild(written), stored);
}

void TestQuestionRules::everyProblemWithItsMessage_data()
{
    QTest::addColumn<TWritten>("written");
    QTest::addColumn<QStringList>("problems"); // "answer index: message", -1 the question

    QTest::addRow("sound") << TWritten{"Кто?", "кот", "пёс"} << QStringList();
    QTest::addRow("everything at once")
        << TWritten{"", "a|b", "a|b", "", "\t", "x", "y", "z"}
        << QStringList{"-1: пустой текст вопроса",
                       "5: больше 4 неправильных ответов",
                       "6: больше 4 неправильных ответов",
                       "0: символ «|» в ответе",
                       "1: символ «|» в ответе",
                       "1: ответ «a|b» уже есть",
                       "2: пустой ответ",
                       "3: ответ: управляющий символ (например, табуляция)"};
    QTest::addRow("no answers") << TWritten{"Кто?"} << QStringList{"-1: нет неправильного ответа", "0: пустой ответ"};
    const QString alike = QStringLiteral(": большие и маленькие буквы не различаются, пробелы по краям не в счёт, "
                                         "несколько пробелов подряд — как один");
    QTest::addRow("answers that read alike")
        << TWritten{"Кто?", "Кот", "пёс", "кот ", " Пёс", "кот "}
        << QStringList{"2: ответ «кот » совпадает с «Кот»" + alike,
                       "3: ответ « Пёс» совпадает с «пёс»" + alike,
                       "4: ответ «кот » уже есть"}; // an equal one is named as equal, not as alike
    QTest::addRow("texts too long and foreign")
        << TWritten{QString(401, u'ж'), QStringLiteral("日") + QString(130, u'ж'), "нет"}
        << QStringList{"-1: текст вопроса длиннее 400 символов (401)",
                       "0: ответ: символы без кодировки Windows-1251: «日»",
                       "0: ответ длиннее 130 символов (131)"};
}

void TestQuestionRules::everyProblemWithItsMessage()
{
    QFETCH(TWritten, written);
    QFETCH(QStringList, problems);
    QStringList found;
    for (const TRuleProblem &p : QuestionProblems(written.first(), written.mid(1)))
        found << QStringLiteral("%1: %2").arg(p.Answer).arg(p.Message);
    QCOMPARE(found, problems);
}

void TestQuestionRules::limitsAreInclusive()
{
    QVERIFY(QuestionProblems(QString(400, u'ж'), {QString(130, u'ж'), QStringLiteral("нет")}).isEmpty());
    QVERIFY(ListNameProblems(QString(50, u'ж')).isEmpty());
    QVERIFY(ListCommentProblems(QString(124, u'ж') + QStringLiteral("\r\n") + QString(124, u'ж')).isEmpty());
    QCOMPARE(ListNameProblems(QString()).value(0).Message, QStringLiteral("у списка нет названия"));
    QCOMPARE(ListNameProblems(QString(51, u'ж')).value(0).Message, QStringLiteral("название длиннее 50 символов (51)"));
    QCOMPARE(ListCommentProblems(QStringLiteral("a\tb")).value(0).Rule, TRule::ControlCharacter);
}

QTEST_MAIN(TestQuestionRules)
#include "tst_questionrules.moc"
