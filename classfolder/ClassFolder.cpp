/*
 * Keeps the class folder setting in INI files found through the XDG configuration folders, reads
 * the class roster into a short list of distinct names, and builds and matches the names of
 * pupils' journals. setClassFolderSetting writes only the user's file, which classFolderSetting
 * reads before the system's files. withoutControls cleans both roster lines and file-name parts.
 * pupilPart is shared by classResultsFileName and otherComputersJournals, so a name built on one
 * computer matches the prefix searched for on another.
 */
#include "classfolder/ClassFolder.h"
#include "platform/SafeFile.h"
#include "platform/VelmoError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>

namespace {

// Control characters, format characters and U+FFFD become spaces rather than being dropped, so
// words stay apart. simplified then merges runs of spaces and trims the ends: "Пе\tтя" gives "Пе
// тя".
QString withoutControls(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Other_Format || c == QChar(0xFFFD))
            kept += QLatin1Char(' ');
        else
            kept += c;
    }
    return kept.simplified();
}

QString userConfigFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/')
           + QLatin1String(ClassConfigFile);
}

} // namespace

QString classFolderSetting()
{
    // locateAll gives the user's file first, then those of XDG_CONFIG_DIRS in order.
    const QStringList files = QStandardPaths::locateAll(QStandardPaths::GenericConfigLocation,
                                                        QString::fromUtf8(ClassConfigFile));
    // The first file that has the key wins, even with an empty value. A user file written with an
    // empty path therefore hides the system's folder.
    for (const QString &file : files) {
        const QSettings settings(file, QSettings::IniFormat);
        const QVariant value = settings.value(QLatin1String(ClassFolderKey));
        if (value.isValid())
            return value.toString().trimmed();
    }
    return QString();
}

void setClassFolderSetting(const QString &path)
{
    const QString file = userConfigFile();
    // The configuration folder is made first, so the file can be written there.
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSettings settings(file, QSettings::IniFormat);
    settings.setValue(QLatin1String(ClassFolderKey), path.trimmed());
    settings.sync();
    // The status is checked only after sync, so a failed write surfaces here as VelmoError.
    if (settings.status() != QSettings::NoError)
        throw VelmoError(QStringLiteral("Невозможно сохранить папку класса в файле %1.")
                             .arg(QDir::toNativeSeparators(file)));
}

QStringList rosterNames(const QByteArray &bytes)
{
    QByteArrayView text(bytes);
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    QStringList names;
    QSet<QString> seen;
    // A \r left by CRLF line ends is a control character, so withoutControls removes it.
    const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        // The text is cut after cleaning and trimmed again, because the cut can end on a space.
        const QString name = withoutControls(line).left(MaxRosterNameLength).trimmed();
        // Repeats are compared case-folded and the first spelling is kept: "маша" after "Маша" is
        // dropped.
        if (name.isEmpty() || seen.contains(name.toCaseFolded()))
            continue;
        seen.insert(name.toCaseFolded());
        names.append(name);
        if (names.size() == MaxRosterNames)
            break;
    }
    return names;
}

QStringList readRoster(const QString &classFolder)
{
    QFile file(QDir(classFolder).filePath(QString::fromUtf8(ClassRosterFile)));
    // A roster that is missing or cannot be opened gives no names. Only the first MaxRosterSize
    // bytes are read.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return rosterNames(file.read(MaxRosterSize));
}

namespace {

QString safeForFileName(QString text)
{
    for (QChar &c : text)
        if (QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    return text;
}

// The pupil's part of a journal's name in Результаты/, up to " - ".
QString pupilPart(const QString &pupil)
{
    QString who = withoutControls(pupil);
    if (who.isEmpty()) {
        who = qEnvironmentVariable("USER");
        if (who.isEmpty())
            who = QDir::home().dirName();
    }
    who = safeForFileName(who.left(MaxRosterNameLength));
    // Leading dots are stripped, so the journal's name never begins with a dot.
    while (who.startsWith(QLatin1Char('.')))
        who.remove(0, 1);
    return who.trimmed();
}

} // namespace

QString classResultsFileName(const QString &pupil, const QString &computer)
{
    // Pupil "Петя" on computer "pc/12" gives "Петя - pc_12.csv". The computer's name is cut to 63
    // characters.
    return pupilPart(pupil) + QStringLiteral(" - ") + safeForFileName(withoutControls(computer).left(63)).trimmed()
           + QStringLiteral(".csv");
}

QStringList otherComputersJournals(const QStringList &fileNames, const QString &pupil, const QString &computer)
{
    // The pupil's own journal on this computer is excluded, so only other computers' journals
    // remain.
    const QString prefix = pupilPart(pupil) + QStringLiteral(" - ");
    const QString own = classResultsFileName(pupil, computer);
    QStringList found;
    for (const QString &name : fileNames)
        if (name.startsWith(prefix) && name.endsWith(QLatin1String(".csv")) && name != own)
            found.append(name);
    return found;
}
