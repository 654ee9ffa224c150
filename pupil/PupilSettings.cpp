#include "pupil/PupilSettings.h"
#include "platform/Messages.h"
#include "platform/SafeFile.h"
#include "platform/VelmoError.h"
#include "store/VAppDUtl.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>

QString OptFolder;

namespace {

constexpr int QCountOffset = 0;
constexpr int HideAnswersOffset = 1;
constexpr int RepeatWrongOffset = 2;
constexpr int AskedOffset = 3;

qint32 ReadInt32(QByteArrayView Bytes, int Offset)
{
    return qFromLittleEndian<qint32>(Bytes.data() + Offset);
}

void WriteInt32(QByteArray &Bytes, int Offset, qint32 Value)
{
    qToLittleEndian<qint32>(Value, Bytes.data() + Offset);
}

// A settings file the user has made read-only stays as it is: the replacement
// below goes through a new file and a rename, which the file's own protection
// would not stop.
bool IsWriteProtected(const QString &Path)
{
    const QFileInfo info(Path);
    constexpr QFile::Permissions anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return info.exists() && (!info.isWritable() || !(info.permissions() & anyWrite));
}

} // namespace

void InitOptFolder()
{
    OptFolder = GetAppDataDir();
    if (!OptFolder.isEmpty() && !QDir(OptFolder).exists() && !QDir().mkpath(OptFolder))
        OptFolder.clear();
}

QString OptFilePath()
{
    return OptFolder.isEmpty() ? QString() : OptFolder + QLatin1String(OptFileName);
}

QByteArray OptionsToBytes(const PupilSettings &Opt)
{
    QByteArray bytes(OptRecSize, '\0');
    bytes[QCountOffset] = char(Opt.QCount);
    bytes[HideAnswersOffset] = char(Opt.HideAnswers);
    bytes[RepeatWrongOffset] = char(Opt.RepeatWrong);
    for (int k = 0; k < AskedCount; ++k) {
        const int offset = AskedOffset + k * AskedEntrySize;
        WriteInt32(bytes, offset, Opt.Asked[k].ListIndex);
        WriteInt32(bytes, offset + 4, Opt.Asked[k].QuestionIndex);
    }
    return bytes;
}

bool OptionsFromBytes(QByteArrayView Bytes, PupilSettings &Opt)
{
    if (Bytes.size() < OptRecSize)
        return false;
    // Values are taken as they stand: the file has no version or checksum to judge them by.
    // Only a count no task can have is replaced: a task of no questions (or of 200) cannot
    // be played or counted. The file keeps its byte until the record is saved.
    const quint8 count = quint8(Bytes[QCountOffset]);
    Opt.QCount = count >= 1 && count <= MaxQCount ? count : DefaultQCount;
    Opt.HideAnswers = quint8(Bytes[HideAnswersOffset]);
    Opt.RepeatWrong = quint8(Bytes[RepeatWrongOffset]);
    for (int k = 0; k < AskedCount; ++k) {
        const int offset = AskedOffset + k * AskedEntrySize;
        Opt.Asked[k].ListIndex = ReadInt32(Bytes, offset);
        Opt.Asked[k].QuestionIndex = ReadInt32(Bytes, offset + 4);
    }
    return true;
}

void LoadOptions(PupilSettings &Opt)
{
    if (!OptFolder.isEmpty() && QFile::exists(OptFilePath()))
        ReadOptions(Opt);
    else
        SetDefaultOptions(Opt);
}

void ReadOptions(PupilSettings &Opt)
{
    QFile file(OptFilePath());
    // Only the record is read; whatever follows it is dropped at the next save.
    if (!file.open(QIODevice::ReadOnly) || !OptionsFromBytes(file.read(OptRecSize), Opt))
        SetDefaultOptions(Opt);
}

void PeekOptions(PupilSettings &Opt)
{
    QFile file(OptFilePath());
    if (OptFolder.isEmpty() || !file.open(QIODevice::ReadOnly) || !OptionsFromBytes(file.read(OptRecSize), Opt))
        Opt = PupilSettings();
}

void SetDefaultOptions(PupilSettings &Opt)
{
    Opt = PupilSettings(); // 3, 1, 1 and a memory of free entries
    SaveOptions(Opt);
}

void SaveOptions(const PupilSettings &Opt)
{
    if (OptFolder.isEmpty()) {
        ShowWarning(QStringLiteral("Невозможно сохранить настройки."));
        return;
    }
    try {
        if (IsWriteProtected(OptFilePath()))
            throw EVelmoError(QStringLiteral("Файл настроек защищён от записи."));
        SafeReplaceFile(OptFilePath(), OptionsToBytes(Opt));
    } catch (const EVelmoError &) {
        ShowWarning(QStringLiteral("Невозможно перезаписать файл настроек."));
    }
}

bool IsNotAsked(int ListIndex, int QuestionIndex, const AskedQuestions &Asked)
{
    return std::none_of(Asked.begin(), Asked.end(), [&](const AskedQuestion &Entry) {
        return Entry.ListIndex == ListIndex && Entry.QuestionIndex == QuestionIndex;
    });
}

void AddAsked(int ListIndex, int QuestionIndex, AskedQuestions &Asked)
{
    std::rotate(Asked.begin(), Asked.begin() + 1, Asked.end());
    Asked.back() = AskedQuestion{ListIndex, QuestionIndex};
}
