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

QByteArray Line(const QByteArray &Key, const QByteArray &Value)
{
    return Key + '=' + Value + "\r\n";
}

QByteArray Flag(bool Value)
{
    return Value ? QByteArrayLiteral("1") : QByteArrayLiteral("0");
}

} // namespace

QString ClassroomFilePath()
{
    return OptFolder.isEmpty() ? QString() : OptFolder + QLatin1String(ClassroomFileName);
}

QString CleanPupilName(const QString &Name)
{
    QString clean = Name;
    for (QChar &c : clean) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    }
    clean = clean.trimmed();
    clean.truncate(MaxPupilNameLength);
    return clean.trimmed();
}

QByteArray ClassroomToBytes(const ClassroomSettings &Settings)
{
    return Section + "\r\n" + Line(ContinueKey, Flag(Settings.ContinueAfterWrong))
           + Line(NameKey, CleanPupilName(Settings.PupilName).toUtf8()) + Line(ReadAloudKey, Flag(Settings.ReadAloud));
}

ClassroomSettings ClassroomFromBytes(QByteArrayView Bytes)
{
    ClassroomSettings settings;
    QByteArray text = Bytes.toByteArray();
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
            settings.ContinueAfterWrong = flag == "1";
        else if (key == ReadAloudKey && (flag == "0" || flag == "1"))
            settings.ReadAloud = flag == "1";
        else if (key == NameKey)
            settings.PupilName = CleanPupilName(QString::fromUtf8(value));
    }
    return settings;
}

void LoadClassroom(ClassroomSettings &Settings)
{
    Settings = ClassroomSettings();
    const QString path = ClassroomFilePath();
    if (path.isEmpty() || !QFile::exists(path))
        return;
    try {
        Settings = ClassroomFromBytes(ReadWholeFile(path, MaxClassroomFileSize));
    } catch (const EVelmoError &Error) {
        ShowWarning(QStringLiteral("Невозможно прочитать файл настроек класса; "
                                   "используются настройки по умолчанию.\n")
                    + Error.Message());
    }
}

bool SaveClassroom(const ClassroomSettings &Settings)
{
    const QString path = ClassroomFilePath();
    if (!path.isEmpty() && TrySafeReplaceFile(path, ClassroomToBytes(Settings)))
        return true;
    ShowWarning(QStringLiteral("Невозможно сохранить настройки класса."));
    return false;
}
