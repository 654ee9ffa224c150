#pragma once
// The print window's choices, kept from one printing to the next in a small
// UTF-8 file of their own beside the data folder, "VEdtPrint.ini", its lines
// ended by CRLF:
//
//   [Print]
//   Questions=all          all, selected (those selected in «Все вопросы») or random
//   RandomCount=10
//   Variants=1
//   ShuffleQuestions=0
//
// A missing file, key or value, or one out of its range, reads as the default;
// the defaults print as the editor always printed. The file is written only once
// a choice has been changed.
#include <QByteArray>
#include <QString>

struct PrintSettings
{
    enum class Questions { All, Selected, Random };
    Questions questions = Questions::All;
    int randomCount = 10; // of Random
    int variants = 1;
    bool shuffleQuestions = false;

    bool operator==(const PrintSettings &) const = default;
};

inline constexpr char PrintSettingsFileName[] = "VEdtPrint.ini";
// A file larger than this is not ours: it is read as the defaults.
inline constexpr qint64 MaxPrintSettingsFileSize = 16 * 1024;
inline constexpr int MaxRandomCount = 999;

// The file's path beside the data folder dataFolder; empty when there is none.
QString printSettingsFilePath(const QString &dataFolder);

QByteArray printSettingsToBytes(const PrintSettings &settings);
PrintSettings printSettingsFromBytes(const QByteArray &bytes);

// The settings of the file at path; the defaults when it is missing or cannot be read.
PrintSettings readPrintSettings(const QString &path);
// Replaces the file at path whole; false, with the old file left as it was, when that failed.
bool writePrintSettings(const QString &path, const PrintSettings &settings);
