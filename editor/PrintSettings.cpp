/*
 * Reads and writes the print choices as a small key=value text file. printSettingsToBytes writes
 * the [Print] section with one line per field, and questionWords maps the enum to its stored word.
 * printSettingsFromBytes starts from the defaults and lets each recognised, valid line overwrite
 * one field. Unknown keys, the section line and bad values are passed over. readPrintSettings and
 * writePrintSettings wrap these with the file access and turn failure into the defaults or false.
 */
#include "editor/PrintSettings.h"
#include "platform/SafeFile.h"
#include "platform/VelmoError.h"
#include "worksheet/Worksheet.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QStringList>
#include <algorithm>

namespace {

const QString Section = QStringLiteral("[Print]");
const QString QuestionsKey = QStringLiteral("Questions");
const QString RandomCountKey = QStringLiteral("RandomCount");
const QString VariantsKey = QStringLiteral("Variants");
const QString ShuffleKey = QStringLiteral("ShuffleQuestions");

// One table serves writing and reading, so the written word and the accepted word stay the same.
// It is built once, on first use.
const QList<std::pair<PrintSettings::Questions, QString>> &questionWords()
{
    static const QList<std::pair<PrintSettings::Questions, QString>> Words{
        {PrintSettings::Questions::All, QStringLiteral("all")},
        {PrintSettings::Questions::Selected, QStringLiteral("selected")},
        {PrintSettings::Questions::Random, QStringLiteral("random")}};
    return Words;
}

// A whole number from least to most; any other text leaves value as it was.
void readNumber(const QString &text, int least, int most, int &value)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    // With least 1 and most 999, "12" sets 12, while "0", "1000" or "12a" leave the value as it
    // was.
    if (ok && number >= least && number <= most)
        value = number;
}

} // namespace

QString printSettingsFilePath(const QString &dataFolder)
{
    if (dataFolder.isEmpty())
        return QString();
    // The file sits one level above the data folder: a data folder /x/Data gives /x/VEdtPrint.ini,
    // because cleanPath resolves the "..".
    return QDir::cleanPath(dataFolder + QStringLiteral("/../") + QLatin1String(PrintSettingsFileName));
}

QByteArray printSettingsToBytes(const PrintSettings &settings)
{
    QString questions;
    // Each of the three enum values has its word in the table, so this loop sets questions.
    for (const auto &[kind, word] : questionWords())
        if (kind == settings.questions)
            questions = word;
    const QStringList lines{Section,
                            QuestionsKey + QLatin1Char('=') + questions,
                            RandomCountKey + QLatin1Char('=') + QString::number(settings.randomCount),
                            VariantsKey + QLatin1Char('=') + QString::number(settings.variants),
                            ShuffleKey + QLatin1Char('=') + QString::number(int(settings.shuffleQuestions))};
    // CRLF ends every line, the last one included.
    return (lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n")).toUtf8();
}

PrintSettings printSettingsFromBytes(const QByteArray &bytes)
{
    PrintSettings settings;
    // Splitting at LF alone still reads CRLF files, since trimmed() removes the CR left at the end
    // of each value.
    for (const QString &line : QString::fromUtf8(bytes).split(QLatin1Char('\n'))) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Skips lines without '=' (indexOf gives -1), such as the section line, and lines starting
        // with '=' (0), which have no key.
        if (equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (key == QuestionsKey) {
            for (const auto &[kind, word] : questionWords())
                if (value == word)
                    settings.questions = kind;
        } else if (key == RandomCountKey) {
            readNumber(value, 1, MaxRandomCount, settings.randomCount);
        } else if (key == VariantsKey) {
            readNumber(value, 1, MaxWorksheetVariants, settings.variants);
        } else if (key == ShuffleKey && (value == QLatin1String("0") || value == QLatin1String("1"))) {
            settings.shuffleQuestions = value == QLatin1String("1");
        }
    }
    return settings;
}

PrintSettings readPrintSettings(const QString &path)
{
    // A missing file gives the defaults without an attempt to read it.
    if (path.isEmpty() || !QFile::exists(path))
        return {};
    try {
        return printSettingsFromBytes(readWholeFile(path, MaxPrintSettingsFileSize));
    } catch (const VelmoError &) {
        return {}; // a choice of the last printing is not worth a message
    }
}

bool writePrintSettings(const QString &path, const PrintSettings &settings)
{
    // An empty path means there is no data folder, so nothing is written and the result is false.
    return !path.isEmpty() && trySafeReplaceFile(path, printSettingsToBytes(settings));
}
