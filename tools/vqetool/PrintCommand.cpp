// vqetool print FILE OUT.pdf [--seed questionNo]: the list's worksheet as the editor prints
// it, written to a PDF file. The answers of each question are shuffled by a seed,
// random unless given, and the answer key follows the printed order.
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

namespace {

struct PrintRequest
{
    QString file;
    QString out;
    quint32 seed = 0;
    bool seedGiven = false;
};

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

    QList<Question> questions;
    for (const ListQuestion &entry : listed)
        questions.append(entry.question);
    const Worksheet sheet = makeWorksheet(info.name, questions, request.seed);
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
        paintWorksheet(writer, sheet, pictures); // the document ends with its painter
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
