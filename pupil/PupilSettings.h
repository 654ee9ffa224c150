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
//   offset 1   hideAnswers   0 or 1 (any other byte is taken as it stands)
//   offset 2   repeatWrong   0 or 1
//   offset 3   asked[20]     (listIndex, questionIndex) as two signed 32-bit
//                            integers, oldest first; a free entry is all 255 (-1, -1)

inline constexpr int AskedCount = 20;
inline constexpr int AskedEntrySize = 8;
inline constexpr int SettingsRecordSize = 3 + AskedCount * AskedEntrySize; // 163
inline constexpr char SettingsFileName[] = "VlmOpt.dat";

inline constexpr quint8 DefaultQuestionCount = 3;
inline constexpr quint8 MaxQuestionCount = 10;
inline constexpr quint8 FreeByte = 255;

struct AskedQuestion
{
    qint32 listIndex = -1;
    qint32 questionIndex = -1;
};

using AskedQuestions = std::array<AskedQuestion, AskedCount>;

struct PupilSettings
{
    quint8 questionCount = DefaultQuestionCount;
    quint8 hideAnswers = 1;
    quint8 repeatWrong = 1;
    AskedQuestions asked{};
};

// The folder the pupil program keeps its settings files in ("VlmOpt.dat" and
// "VlmClass.ini"): a path with a trailing separator, or empty when the settings can
// be neither read nor written. The program finds it once at start and gives it to
// whatever reads or writes the settings.
struct SettingsFolder
{
    QString path;

    // The program's data folder (getAppDataDir), created with its parents when
    // missing; empty when there is none or it cannot be made.
    static SettingsFolder ofProgram();
    bool isEmpty() const { return path.isEmpty(); }
};

// The full path of the settings file; empty when the folder is.
QString settingsFilePath(const SettingsFolder &folder);

void loadSettings(const SettingsFolder &folder, PupilSettings &settings);
void readSettings(const SettingsFolder &folder, PupilSettings &settings);
void setDefaultSettings(const SettingsFolder &folder, PupilSettings &settings);
// For a settings folder that cannot be written: the stored settings where they can
// be read, the defaults otherwise; nothing is written.
void peekSettings(const SettingsFolder &folder, PupilSettings &settings);
// Writes the record atomically; every failure is reported in a warning box.
void saveSettings(const SettingsFolder &folder, const PupilSettings &settings);

bool isNotAsked(int listIndex, int questionIndex, const AskedQuestions &asked);
void addAsked(int listIndex, int questionIndex, AskedQuestions &asked);

// The byte image of a record, and a record from the first 163 bytes of a buffer.
QByteArray settingsToBytes(const PupilSettings &settings);
bool settingsFromBytes(QByteArrayView bytes, PupilSettings &settings); // false when shorter than 163 bytes
