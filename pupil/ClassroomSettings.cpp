#include "pupil/ClassroomSettings.h"
#include "platform/Messages.h"
#include "platform/SafeFile.h"
#include "platform/VelmoError.h"
#include "pupil/PupilSettings.h"
#include <QFile>

namespace {

const QByteArray Section = QByteArrayLiteral("[Classroom]");
const QByteArray ContinueKey = QByteArrayLiteral("ContinueAfterWrong");
const QByteArray NameKey = QByteArrayLiteral("PupilName");
const QByteArray ReadAloudKey = QByteArrayLiteral("ReadAloud");

QByteArray iniLine(const QByteArray &key, const QByteArray &value)
{
    return key + '=' + value + "\r\n";
}

QByteArray iniFlag(bool value)
{
    return value ? QByteArrayLiteral("1") : QByteArrayLiteral("0");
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
    return Section + "\r\n" + iniLine(ContinueKey, iniFlag(settings.continueAfterWrong))
           + iniLine(NameKey, cleanPupilName(settings.pupilName).toUtf8()) + iniLine(ReadAloudKey, iniFlag(settings.readAloud));
}

ClassroomSettings classroomFromBytes(QByteArrayView bytes)
{
    ClassroomSettings settings;
    QByteArray text = bytes.toByteArray();
    if (text.startsWith("\xEF\xBB\xBF")) // a byte-order mark an editor may have added
        text.remove(0, 3);
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const qsizetype equals = line.indexOf('=');
        if (equals <= 0)
            continue;
        const QByteArray key = line.left(equals).trimmed();
        const QByteArray value = line.mid(equals + 1);
        const QByteArray flag = value.trimmed();
        if (key == ContinueKey && (flag == "0" || flag == "1"))
            settings.continueAfterWrong = flag == "1";
        else if (key == ReadAloudKey && (flag == "0" || flag == "1"))
            settings.readAloud = flag == "1";
        else if (key == NameKey)
            settings.pupilName = cleanPupilName(QString::fromUtf8(value));
    }
    return settings;
}

void loadClassroom(const SettingsFolder &folder, ClassroomSettings &settings)
{
    settings = ClassroomSettings();
    const QString path = classroomFilePath(folder);
    if (path.isEmpty() || !QFile::exists(path))
        return;
    try {
        settings = classroomFromBytes(ReadWholeFile(path, MaxClassroomFileSize));
    } catch (const EVelmoError &error) {
        ShowWarning(QStringLiteral("Невозможно прочитать файл настроек класса; "
                                   "используются настройки по умолчанию.\n")
                    + error.Message());
    }
}

bool saveClassroom(const SettingsFolder &folder, const ClassroomSettings &settings)
{
    const QString path = classroomFilePath(folder);
    if (!path.isEmpty() && TrySafeReplaceFile(path, classroomToBytes(settings)))
        return true;
    ShowWarning(QStringLiteral("Невозможно сохранить настройки класса."));
    return false;
}
