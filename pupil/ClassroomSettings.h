#pragma once
#include "pupil/PupilSettings.h"
#include "pupil/QuestionScheduler.h"
#include <QByteArray>
#include <QString>

// The settings a teacher gives the pupil program beyond the fixed record of
// "VlmOpt.dat", kept in a small UTF-8 INI file of their own beside it,
// "VlmClass.ini", read and written by QSettings, its lines ended by CRLF:
//
//   [Classroom]
//   continueAfterWrong=0
//   PupilName=
//   QuestionChoice=adaptive
//   readAloud=0
//   HighContrast=1      (only when on)
//
// QuestionChoice («Выбор вопросов») is "random" or "adaptive"; it is written only
// when adaptive, so that a file of the default settings stays as it always was.
// A missing file, key or value reads as the default; the defaults give the
// program's behaviour without these settings. Unknown lines, and flags other than
// 0 and 1, are skipped; keys before any section or in another one count as well,
// those of [Classroom] over them. A name holding ; , " or \ is written in quotes,
// as QSettings reads it back; one written by hand without them reads as QSettings
// takes it: a list "Иванов, Петя" put together again with ", ", a quote dropped,
// and what follows a ";" left out.
struct ClassroomSettings
{
    bool continueAfterWrong = false; // «После неверного ответа»: false «закончить задание»,
                                     // true «показать верный ответ и продолжить»
    QString pupilName;               // «Имя ученика», empty by default
    bool readAloud = false;          // «Читать вопросы вслух»
    bool highContrast = false;       // «Высокая контрастность»: the key HighContrast, written only when on
    QuestionChoice questionChoice = QuestionChoice::Random; // «Выбор вопросов»

    bool operator==(const ClassroomSettings &) const = default;
};

inline constexpr char ClassroomFileName[] = "VlmClass.ini";
inline constexpr int MaxPupilNameLength = 50;
// A file larger than this is not ours: it is refused before it is read.
inline constexpr qint64 MaxClassroomFileSize = 16 * 1024;

// The full path of the file, beside "VlmOpt.dat"; empty when the folder is.
QString classroomFilePath(const SettingsFolder &folder);

// A pupil's name as it is kept: line breaks and other control characters become
// spaces, the ends are trimmed, and it is cut to MaxPupilNameLength characters.
QString cleanPupilName(const QString &name);

// The file's text; throws VelmoError when QSettings cannot make it.
QByteArray classroomToBytes(const ClassroomSettings &settings);
// The settings the file at path holds, the defaults for what it lacks.
ClassroomSettings readClassroomFile(const QString &path);

// Reads the file; a missing one gives the defaults silently, one that cannot be
// read gives the defaults and a warning.
void loadClassroom(const SettingsFolder &folder, ClassroomSettings &settings);
// Replaces the file atomically; a failure is reported in a warning box and leaves
// the old file whole. Gives whether the file was written.
bool saveClassroom(const SettingsFolder &folder, const ClassroomSettings &settings);
