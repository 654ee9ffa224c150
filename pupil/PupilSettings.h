#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <cstdint>

// The pupil program's settings and its memory of recently asked questions,
// kept in one fixed 163-byte little-endian record, "VlmOpt.dat":
//
//   offset 0   QCount        questions per task, 1 to 10 (any other byte reads as 3)
//   offset 1   HideAnswers   0 or 1 (any other byte is taken as it stands)
//   offset 2   RepeatWrong   0 or 1
//   offset 3   Asked[20]     (ListIndex, QuestionIndex) as two signed 32-bit
//                            integers, oldest first; a free entry is all 255 (-1, -1)

inline constexpr int AskedCount = 20;
inline constexpr int AskedEntrySize = 8;
inline constexpr int OptRecSize = 3 + AskedCount * AskedEntrySize; // 163
inline constexpr char OptFileName[] = "VlmOpt.dat";

inline constexpr quint8 DefaultQCount = 3;
inline constexpr quint8 MaxQCount = 10;
inline constexpr quint8 FreeByte = 255;

struct AskedQuestion
{
    qint32 ListIndex = -1;
    qint32 QuestionIndex = -1;
};

using AskedQuestions = std::array<AskedQuestion, AskedCount>;

struct PupilSettings
{
    quint8 QCount = DefaultQCount;
    quint8 HideAnswers = 1;
    quint8 RepeatWrong = 1;
    AskedQuestions Asked{};
};

// The settings folder with a trailing separator, or empty when the settings can
// be neither read nor written. Fixed by InitOptFolder at program start.
extern QString OptFolder;

// Fixes OptFolder from GetAppDataDir, creating the folder and its parents when missing.
void InitOptFolder();
// The full path of the settings file; empty when OptFolder is empty.
QString OptFilePath();

void LoadOptions(PupilSettings &Opt);
void ReadOptions(PupilSettings &Opt);
void SetDefaultOptions(PupilSettings &Opt);
// For a settings folder that cannot be written: the stored settings where they can
// be read, the defaults otherwise; nothing is written.
void PeekOptions(PupilSettings &Opt);
// Writes the record atomically; every failure is reported in a warning box.
void SaveOptions(const PupilSettings &Opt);

bool IsNotAsked(int ListIndex, int QuestionIndex, const AskedQuestions &Asked);
void AddAsked(int ListIndex, int QuestionIndex, AskedQuestions &Asked);

// The byte image of a record, and a record from the first 163 bytes of a buffer.
QByteArray OptionsToBytes(const PupilSettings &Opt);
bool OptionsFromBytes(QByteArrayView Bytes, PupilSettings &Opt); // false when shorter than 163 bytes
