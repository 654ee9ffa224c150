// vqetool print FILE OUT.pdf [--questions 1-5,9] [--count N] [--variants N]
// [--shuffle-questions] [--seed N]: the list's worksheets as the editor prints them,
// written to a PDF file. The answers of each question are shuffled by a seed,
// random unless given, and each answer key follows its sheet's printed order.
#include "Commands.h"
#include "platform/SafeFile.h"
#include "platform/VelmoError.h"
#include "store/ListFileReader.h"
#include "store/ListStore.h"
#include "worksheet/Worksheet.h"

#include <QBuffer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <algorithm>
#include <limits>
#include <vector>

namespace {

struct PrintRequest
{
    QString file;
    QString out;
    WorksheetChoice choice;
    quint32 seed = 0;
    bool seedGiven = false;
};

// The places from 0 of question numbers from 1 written as "1-5,9"; false when the
// text is not such a list. Numbers past any list are kept for the list to refuse.
bool readQuestionNumbers(const QString &text, QList<int> &places)
{
    constexpr int Largest = 1 << 20;
    std::vector<bool> given(Largest + 1); // ranges may cover each other
    const QStringList parts = text.split(QLatin1Char(','));
    for (const QString &part : parts) {
        const QStringList ends = part.trimmed().split(QLatin1Char('-'));
        bool firstOk = false, lastOk = false;
        const int first = ends.first().trimmed().toInt(&firstOk);
        const int last = ends.size() == 2 ? ends.last().trimmed().toInt(&lastOk) : first;
        if (ends.size() > 2 || !firstOk || (ends.size() == 2 && !lastOk) || first < 1 || last < first || last > Largest)
            return false;
        std::fill(given.begin() + first, given.begin() + last + 1, true);
    }
    for (int number = 1; number <= Largest; ++number)
        if (given[number])
            places.append(number - 1);
    return true;
}

// A whole number from least to most given with option; false when it is not one.
bool readCount(const QCommandLineParser &line, const QString &option, int least, int most, int &value)
{
    if (!line.isSet(option))
        return true;
    bool ok = false;
    value = line.value(option).toInt(&ok);
    return ok && value >= least && value <= most;
}

// Fills request from the words after "print"; gives what is wrong, or nothing.
QString readPrintArgs(const QCommandLineParser &line, PrintRequest &request)
{
    const QString seedOption = QStringLiteral("seed");
    if (line.isSet(seedOption)) {
        bool ok = false;
        request.seed = line.value(seedOption).toUInt(&ok);
        if (!ok)
            return QStringLiteral("vqetool print: число для --seed задано неверно: \"%1\"").arg(line.value(seedOption));
        request.seedGiven = true;
    }
    const QString questionsOption = QStringLiteral("questions");
    if (line.isSet(questionsOption) && !readQuestionNumbers(line.value(questionsOption), request.choice.questions))
        return QStringLiteral("vqetool print: номера вопросов (от 1, например 1-5,9) заданы неверно: \"%1\"")
            .arg(line.value(questionsOption));
    if (!readCount(line, QStringLiteral("count"), 1, std::numeric_limits<int>::max(), request.choice.randomCount))
        return QStringLiteral("vqetool print: число вопросов для --count задано неверно: \"%1\"")
            .arg(line.value(QStringLiteral("count")));
    if (!readCount(line, QStringLiteral("variants"), 1, MaxWorksheetVariants, request.choice.variants))
        return QStringLiteral("vqetool print: число вариантов (от 1 до %1) для --variants задано неверно: \"%2\"")
            .arg(MaxWorksheetVariants)
            .arg(line.value(QStringLiteral("variants")));
    request.choice.shuffleQuestions = line.isSet(QStringLiteral("shuffle-questions"));
    const QStringList files = line.positionalArguments();
    if (files.size() != 2)
        return QStringLiteral("vqetool print: нужны файл списка и имя PDF-файла");
    request.file = files[0];
    request.out = files[1];
    const QFileInfo in(request.file), out(request.out);
    if (out.exists() && in.exists() && in.canonicalFilePath() == out.canonicalFilePath())
        return QStringLiteral("vqetool print: PDF-файл не может заменить сам список \"%1\"").arg(request.file);
    if (!request.seedGiven)
        request.seed = QRandomGenerator::system()->generate();
    return QString();
}

// The questions asked for are in a list of count questions, and there are as many
// as --count draws; throws VelmoError saying what is not.
void checkChoice(const PrintRequest &request, int count)
{
    const WorksheetChoice &choice = request.choice;
    if (!choice.questions.isEmpty() && choice.questions.last() >= count)
        throw VelmoError(QStringLiteral("В списке \"%1\" вопросов: %2; вопроса с номером %3 нет.")
                             .arg(request.file)
                             .arg(count)
                             .arg(choice.questions.last() + 1));
    const qsizetype chosen = choice.questions.isEmpty() ? count : choice.questions.size();
    if (choice.randomCount > chosen)
        throw VelmoError(QStringLiteral("В списке \"%1\" для печати вопросов: %2; выбрать из них %3 нельзя.")
                             .arg(request.file)
                             .arg(chosen)
                             .arg(choice.randomCount));
}

void print(const PrintRequest &request)
{
    // A hostile file is refused whole before any of it is used, as vqetool check
    // would report it.
    QByteArray image;
    const ListFileCheck check = checkListFile(request.file, 1, &image);
    if (!check.sound())
        throw check.problems.first();
    const ListInfo info = listInfoFromBytes(QByteArrayView(image).sliced(ListInfoOffset, ListInfoSize));
    const QList<ListQuestion> listed = readListQuestions(request.file, image);
    image = QByteArray(); // from here on pictures are read one at a time
    if (listed.isEmpty())
        throw VelmoError(QStringLiteral("В списке \"%1\" нет вопросов, печатать нечего.").arg(request.file));

    checkChoice(request, int(listed.size()));

    QList<Question> questions;
    for (const ListQuestion &entry : listed)
        questions.append(entry.question);
    const QList<Worksheet> sheets = makeWorksheets(info.name, questions, request.choice, request.seed);
    const WorksheetPictures pictures = [&](int questionNo) {
        Question question;
        readListQuestion(request.file, listed.at(questionNo), questionNo, question);
        return question.defPicture ? QImage() : question.picture;
    };

    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(info.name);
        writer.setCreator(QStringLiteral("vqetool"));
        setWorksheetPageLayout(writer);
        paintWorksheets(writer, sheets, pictures); // the document ends with its painter
    }
    if (pdf.isEmpty())
        throw VelmoError(ErrorKind::CannotWrite, request.out);
    safeReplaceFile(request.out, pdf);
}

} // namespace

int runPrint(const QCommandLineParser &line)
{
    PrintRequest request;
    const QString wrong = readPrintArgs(line, request);
    if (!wrong.isEmpty()) {
        writeErrorLine(wrong);
        return UsageExitStatus;
    }
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) { // fonts need one
        writeErrorLine(QStringLiteral("vqetool print: нет графического приложения для шрифтов"));
        return FailureExitStatus;
    }
    try {
        print(request);
    } catch (const VelmoError &error) {
        writeErrorLine(error.message());
        return FailureExitStatus;
    }
    return 0;
}
