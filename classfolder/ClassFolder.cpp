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
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSettings settings(file, QSettings::IniFormat);
    settings.setValue(QLatin1String(ClassFolderKey), path.trimmed());
    settings.sync();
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
    const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QString name = withoutControls(line).left(MaxRosterNameLength).trimmed();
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
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return rosterNames(file.read(MaxRosterSize));
}

QString classResultsFileName(const QString &pupil, const QString &computer)
{
    QString who = withoutControls(pupil);
    if (who.isEmpty()) {
        who = qEnvironmentVariable("USER");
        if (who.isEmpty())
            who = QDir::home().dirName();
    }
    QString name = (who.left(MaxRosterNameLength) + QStringLiteral(" - ") + withoutControls(computer).left(63));
    for (QChar &c : name)
        if (QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    return name.trimmed() + QStringLiteral(".csv");
}

QStringList otherComputersJournals(const QStringList &fileNames, const QString &pupil, const QString &computer)
{
    // Every name ends "<pupil> - <computer>.csv"; a marker computer shows the pupil's part.
    const QString marker = QStringLiteral("\x01");
    const QString pattern = classResultsFileName(pupil, marker);
    const QString prefix = pattern.left(pattern.indexOf(QStringLiteral(" - ")) + 3);
    const QString own = classResultsFileName(pupil, computer);
    QStringList found;
    for (const QString &name : fileNames)
        if (name.startsWith(prefix) && name.endsWith(QLatin1String(".csv")) && name != own)
            found.append(name);
    return found;
}
