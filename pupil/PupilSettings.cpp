#include "pupil/PupilSettings.h"
#include "platform/Messages.h"
#include "platform/SafeFile.h"
#include "platform/VelmoError.h"
#include "store/AppDataFolders.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>

namespace {

constexpr int QuestionCountOffset = 0;
constexpr int HideAnswersOffset = 1;
constexpr int RepeatWrongOffset = 2;
constexpr int AskedOffset = 3;

qint32 readInt32(QByteArrayView bytes, int offset)
{
    return qFromLittleEndian<qint32>(bytes.data() + offset);
}

void writeInt32(QByteArray &bytes, int offset, qint32 value)
{
    qToLittleEndian<qint32>(value, bytes.data() + offset);
}

// A settings file the user has made read-only stays as it is: the replacement
// below goes through a new file and a rename, which the file's own protection
// would not stop.
bool isWriteProtected(const QString &path)
{
    const QFileInfo info(path);
    constexpr QFile::Permissions anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return info.exists() && (!info.isWritable() || !(info.permissions() & anyWrite));
}

} // namespace

SettingsFolder SettingsFolder::ofProgram()
{
    SettingsFolder folder{getAppDataDir()};
    if (!folder.isEmpty() && !QDir(folder.path).exists() && !QDir().mkpath(folder.path))
        folder.path.clear();
    return folder;
}

QString settingsFilePath(const SettingsFolder &folder)
{
    return folder.isEmpty() ? QString() : folder.path + QLatin1String(SettingsFileName);
}

QByteArray settingsToBytes(const PupilSettings &settings)
{
    QByteArray bytes(SettingsRecordSize, '\0');
    bytes[QuestionCountOffset] = char(settings.questionCount);
    bytes[HideAnswersOffset] = char(settings.hideAnswers);
    bytes[RepeatWrongOffset] = char(settings.repeatWrong);
    for (int k = 0; k < AskedCount; ++k) {
        const int offset = AskedOffset + k * AskedEntrySize;
        writeInt32(bytes, offset, settings.asked[k].listIndex);
        writeInt32(bytes, offset + 4, settings.asked[k].questionIndex);
    }
    return bytes;
}

bool settingsFromBytes(QByteArrayView bytes, PupilSettings &settings)
{
    if (bytes.size() < SettingsRecordSize)
        return false;
    // Values are taken as they stand: the file has no version or checksum to judge them by.
    // Only a count no task can have is replaced: a task of no questions (or of 200) cannot
    // be played or counted. The file keeps its byte until the record is saved.
    const quint8 count = quint8(bytes[QuestionCountOffset]);
    settings.questionCount = count >= 1 && count <= MaxQuestionCount ? count : DefaultQuestionCount;
    settings.hideAnswers = quint8(bytes[HideAnswersOffset]);
    settings.repeatWrong = quint8(bytes[RepeatWrongOffset]);
    for (int k = 0; k < AskedCount; ++k) {
        const int offset = AskedOffset + k * AskedEntrySize;
        settings.asked[k].listIndex = readInt32(bytes, offset);
        settings.asked[k].questionIndex = readInt32(bytes, offset + 4);
    }
    return true;
}

void loadSettings(const SettingsFolder &folder, PupilSettings &settings)
{
    if (!folder.isEmpty() && QFile::exists(settingsFilePath(folder)))
        readSettings(folder, settings);
    else
        setDefaultSettings(folder, settings);
}

void readSettings(const SettingsFolder &folder, PupilSettings &settings)
{
    QFile file(settingsFilePath(folder));
    // Only the record is read; whatever follows it is dropped at the next save.
    if (!file.open(QIODevice::ReadOnly) || !settingsFromBytes(file.read(SettingsRecordSize), settings))
        setDefaultSettings(folder, settings);
}

void peekSettings(const SettingsFolder &folder, PupilSettings &settings)
{
    QFile file(settingsFilePath(folder));
    if (folder.isEmpty() || !file.open(QIODevice::ReadOnly) || !settingsFromBytes(file.read(SettingsRecordSize), settings))
        settings = PupilSettings();
}

void setDefaultSettings(const SettingsFolder &folder, PupilSettings &settings)
{
    settings = PupilSettings(); // 3, 1, 1 and a memory of free entries
    saveSettings(folder, settings);
}

void saveSettings(const SettingsFolder &folder, const PupilSettings &settings)
{
    if (folder.isEmpty()) {
        showWarning(QStringLiteral("Невозможно сохранить настройки."));
        return;
    }
    try {
        if (isWriteProtected(settingsFilePath(folder)))
            throw VelmoError(QStringLiteral("Файл настроек защищён от записи."));
        safeReplaceFile(settingsFilePath(folder), settingsToBytes(settings));
    } catch (const VelmoError &) {
        showWarning(QStringLiteral("Невозможно перезаписать файл настроек."));
    }
}

bool isNotAsked(int listIndex, int questionIndex, const AskedQuestions &asked)
{
    return std::none_of(asked.begin(), asked.end(), [&](const AskedQuestion &entry) {
        return entry.listIndex == listIndex && entry.questionIndex == questionIndex;
    });
}

void addAsked(int listIndex, int questionIndex, AskedQuestions &asked)
{
    std::rotate(asked.begin(), asked.begin() + 1, asked.end());
    asked.back() = AskedQuestion{listIndex, questionIndex};
}
