#pragma once
// A list file written out as a list source: the text a teacher would have written
// (ListSource.h reads it) and each question's own picture as a BMP file beside it,
// so that building the source gives the same list back: name, comment, texts,
// answers in their stored order and pictures pixel for pixel.
#include "store/ListFileReader.h"
#include <QString>
#include <QStringList>

// The source of the list file listPath, planned from its texts alone; write reads
// the pictures one at a time. The files are "BASE.txt" and "BASE-NN.bmp" for the
// question numbered NN (from 1), BASE being safeFileBaseName of the base given.
class ListSourceExport
{
public:
    // Reads the list's description and questions; throws VelmoError naming the
    // file when it cannot be read.
    ListSourceExport(const QString &listPath, const QString &baseName);
    // The same, the files named after the list's own name (listSourceBaseName).
    explicit ListSourceExport(const QString &listPath);

    // The names of the files write makes: the source first, then the pictures.
    QStringList fileNames() const;
    // The name of the source file, "BASE.txt".
    QString sourceFileName() const;
    QString listName() const { return m_listName; }
    int questionCount() const { return m_questionCount; }
    int pictureCount() const;

    // Writes the pictures, then the source, into folder (created when missing),
    // each file replaced whole or left as it was; files of other names stay.
    // Gives the source's path. Throws VelmoError.
    QString write(const QString &folder) const;

    // The source's text (UTF-8); the pictures it names are write's to make.
    QByteArray sourceText() const;

private:
    QString m_listPath;
    QString m_baseName;
    QString m_listName;
    QByteArray m_text;
    QList<ListQuestion> m_questions; // texts and the places of the pictures
    int m_questionCount = 0;
    QList<int> m_pictured;       // the numbers (from 0) of the questions with a picture of their own
    QStringList m_pictureNames;  // their files, in the same order
};

// A file name without extension made of text that names a file inside a folder on
// any system: every character that is a control character, one of <>:"/\|?*, or
// has no Windows-1251 form becomes "_"; spaces and dots at the ends go; a name
// the Windows reserve (CON, NUL, COM1, ...) gets "_" at its end. Fallback when
// nothing is left.
QString safeFileBaseName(const QString &text, const QString &fallback);

// The base of the file names a list is written out under: its name as a safe file
// name, or, when nothing of the name is left, the base name of its list file
// ("0" for "0.vqe"). A teacher knows a list by its name, not by its file.
QString listSourceBaseName(const QString &listName, const QString &listPath);
