#include "pupil/ClassroomSettings.h"
#include "platform/Messages.h"
#include "platform/SafeFile.h"
#include "platform/VelmoError.h"
#include "pupil/PupilSettings.h"
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>

namespace {

const QString Section = QStringLiteral("Classroom");
const QString ContinueKey = QStringLiteral("ContinueAfterWrong");
const QString NameKey = QStringLiteral("PupilName");
const QString ReadAloudKey = QStringLiteral("ReadAloud");
const QString HighContrastKey = QStringLiteral("HighContrast");
const QString ChoiceKey = QStringLiteral("QuestionChoice");
const QString RandomChoice = QStringLiteral("random");
const QString AdaptiveChoice = QStringLiteral("adaptive");

// A flag stands as "0" or "1"; any other value leaves it as it was.
void readFlag(const QVariant &value, bool &flag)
{
    if (value.typeId() != QMetaType::QString)
        return;
    const QString text = value.toString();
    if (text == QLatin1String("0") || text == QLatin1String("1"))
        flag = text == QLatin1String("1");
}

// "random" or "adaptive"; any other value leaves the choice as it was.
void readChoice(const QVariant &value, QuestionChoice &choice)
{
    if (value.typeId() != QMetaType::QString)
        return;
    const QString text = value.toString();
    if (text == RandomChoice)
        choice = QuestionChoice::Random;
    else if (text == AdaptiveChoice)
        choice = QuestionChoice::Adaptive;
}

// A name written by hand with commas reads as a list; its parts are put together again.
QString nameText(const QVariant &value)
{
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1String(", "));
    return value.toString();
}

// One key of the file, known by its name in whatever section it stands.
void readKey(const QSettings &ini, const QString &key, ClassroomSettings &settings)
{
    const QString name = key.section(QLatin1Char('/'), -1);
    if (name == ContinueKey)
        readFlag(ini.value(key), settings.continueAfterWrong);
    else if (name == ReadAloudKey)
        readFlag(ini.value(key), settings.readAloud);
    else if (name == HighContrastKey)
        readFlag(ini.value(key), settings.highContrast);
    else if (name == NameKey)
        settings.pupilName = cleanPupilName(nameText(ini.value(key)));
    else if (name == ChoiceKey)
        readChoice(ini.value(key), settings.questionChoice);
}

} // namespace

QString classroomFilePath(const SettingsFolder &folder)
{
    return folder.isEmpty() ? QString() : folder.path + QLatin1String(ClassroomFileName);
}

QString cleanPupilName(const QString &name)
{
    QString clean = name;
    for (QChar &c : clean) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    }
    clean = clean.trimmed();
    clean.truncate(MaxPupilNameLength);
    return clean.trimmed();
}

QByteArray classroomToBytes(const ClassroomSettings &settings)
{
    // QSettings writes only to a file: the text is made in a folder of its own.
    const QTemporaryDir folder;
    const QString path = folder.filePath(QLatin1String(ClassroomFileName));
    if (!folder.isValid())
        throw VelmoError(ErrorKind::CannotWrite, path);
    {
        QSettings ini(path, QSettings::IniFormat);
        ini.beginGroup(Section);
        ini.setValue(ContinueKey, int(settings.continueAfterWrong));
        ini.setValue(NameKey, cleanPupilName(settings.pupilName));
        ini.setValue(ReadAloudKey, int(settings.readAloud));
        // Written only when on, so that a file of the other settings stays as it was.
        if (settings.highContrast)
            ini.setValue(HighContrastKey, 1);
        if (settings.questionChoice == QuestionChoice::Adaptive)
            ini.setValue(ChoiceKey, AdaptiveChoice);
        ini.endGroup();
        ini.sync();
        if (ini.status() != QSettings::NoError)
            throw VelmoError(ErrorKind::CannotWrite, path);
    }
    // QSettings ends the lines with LF here; the file's lines have always ended with CRLF.
    return readWholeFile(path, MaxClassroomFileSize).replace("\n", "\r\n");
}

ClassroomSettings readClassroomFile(const QString &path)
{
    const QSettings ini(path, QSettings::IniFormat);
    QStringList keys = ini.allKeys();
    // The program keeps its settings in [Classroom]: those count over keys standing
    // before any section or in another one.
    std::stable_partition(keys.begin(), keys.end(),
                          [](const QString &key) { return !key.startsWith(Section + QLatin1Char('/')); });
    ClassroomSettings settings;
    for (const QString &key : std::as_const(keys))
        readKey(ini, key, settings);
    return settings;
}

void loadClassroom(const SettingsFolder &folder, ClassroomSettings &settings)
{
    settings = ClassroomSettings();
    const QString path = classroomFilePath(folder);
    if (path.isEmpty() || !QFile::exists(path))
        return;
    try {
        readWholeFile(path, MaxClassroomFileSize); // refuses a file that cannot be read, or too large to be ours
        settings = readClassroomFile(path);
    } catch (const VelmoError &error) {
        showWarning(QStringLiteral("Невозможно прочитать файл настроек класса; "
                                   "используются настройки по умолчанию.\n")
                    + error.message());
    }
}

bool saveClassroom(const SettingsFolder &folder, const ClassroomSettings &settings)
{
    const QString path = classroomFilePath(folder);
    try {
        if (!path.isEmpty() && trySafeReplaceFile(path, classroomToBytes(settings)))
            return true;
    } catch (const VelmoError &) {
        // told below, as any failed save
    }
    showWarning(QStringLiteral("Невозможно сохранить настройки класса."));
    return false;
}
