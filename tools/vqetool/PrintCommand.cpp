// vqetool print FILE OUT.pdf [--seed N]: the list's worksheet as the editor prints
// it, written to a PDF file. The answers of each question are shuffled by a seed,
// random unless given, and the answer key follows the printed order.
#include "Commands.h"
#include "platform/SafeFile.h"
#include "platform/VelmoError.h"
#include "store/ListFileReader.h"
#include "store/VEdUtils.h"
#include "worksheet/Worksheet.h"

#include <QBuffer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QRandomGenerator>

namespace {

struct TPrintRequest
{
    QString File;
    QString Out;
    quint32 Seed = 0;
    bool SeedGiven = false;
};

// Fills Request from the words after "print"; gives what is wrong, or nothing.
QString ReadPrintArgs(const QCommandLineParser &Line, TPrintRequest &Request)
{
    const QString SeedOption = QStringLiteral("seed");
    if (Line.isSet(SeedOption)) {
        bool Ok = false;
        Request.Seed = Line.value(SeedOption).toUInt(&Ok);
        if (!Ok)
            return QStringLiteral("vqetool print: число для --seed задано неверно: \"%1\"").arg(Line.value(SeedOption));
        Request.SeedGiven = true;
    }
    const QStringList Files = Line.positionalArguments();
    if (Files.size() != 2)
        return QStringLiteral("vqetool print: нужны файл списка и имя PDF-файла");
    Request.File = Files[0];
    Request.Out = Files[1];
    const QFileInfo In(Request.File), Out(Request.Out);
    if (Out.exists() && In.exists() && In.canonicalFilePath() == Out.canonicalFilePath())
        return QStringLiteral("vqetool print: PDF-файл не может заменить сам список \"%1\"").arg(Request.File);
    if (!Request.SeedGiven)
        Request.Seed = QRandomGenerator::system()->generate();
    return QString();
}

void Print(const TPrintRequest &Request)
{
    // A hostile file is refused whole before any of it is used, as vqetool check
    // would report it.
    QByteArray Image;
    const TListFileCheck Check = CheckListFile(Request.File, 1, &Image);
    if (!Check.Sound())
        throw Check.Problems.first();
    const TListInfo Info = ListInfoFromBytes(QByteArrayView(Image).sliced(ListInfoOffset, ListInfoSize));
    const QList<TListQuestion> Listed = ReadListQuestions(Request.File, Image);
    Image = QByteArray(); // from here on pictures are read one at a time
    if (Listed.isEmpty())
        throw EVelmoError(QStringLiteral("В списке \"%1\" нет вопросов, печатать нечего.").arg(Request.File));

    QList<TVQuery> Queries;
    for (const TListQuestion &Q : Listed)
        Queries.append(Q.Query);
    const TWorksheet Sheet = MakeWorksheet(Info.Name, Queries, Request.Seed);
    const TWorksheetPictures Pictures = [&](int N) {
        TVQuery Q;
        ReadListQuestion(Request.File, Listed.at(N), N, Q);
        return Q.DefPicture ? QImage() : Q.Picture;
    };

    QByteArray Pdf;
    QBuffer Buffer(&Pdf);
    Buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter Writer(&Buffer);
        Writer.setTitle(Info.Name);
        Writer.setCreator(QStringLiteral("vqetool"));
        SetWorksheetPageLayout(Writer);
        PaintWorksheet(Writer, Sheet, Pictures); // the document ends with its painter
    }
    if (Pdf.isEmpty())
        throw EVelmoError(ErrorKind::CannotWrite, Request.Out);
    SafeReplaceFile(Request.Out, Pdf);
}

} // namespace

int RunPrint(const QCommandLineParser &line)
{
    TPrintRequest Request;
    const QString Wrong = ReadPrintArgs(line, Request);
    if (!Wrong.isEmpty()) {
        WriteErrorLine(Wrong);
        return UsageExitStatus;
    }
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) { // fonts need one
        WriteErrorLine(QStringLiteral("vqetool print: нет графического приложения для шрифтов"));
        return FailureExitStatus;
    }
    try {
        Print(Request);
    } catch (const EVelmoError &Error) {
        WriteErrorLine(Error.Message());
        return FailureExitStatus;
    }
    return 0;
}
