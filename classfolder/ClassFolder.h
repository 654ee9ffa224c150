#pragma once
// The class folder: a folder on the school's file server that the teacher's editor
// and every pupil's program share, with no server of our own.
//
//   Списки/        the lists the teacher publishes (".vqe") and their order
//                  ("VEdtFLst.vdt", one file name a line, as a data folder's registry)
//   Результаты/    one journal a pupil and computer, written only by that program
//   Ученики.txt    the class roster, one name a line, UTF-8 (optional)
//
// It is set by the key ClassFolder of the group [classroom] in the configuration
// file Kestrovik/Velmo.conf, found through the XDG configuration folders: the user's
// file over the system's, so that an administrator sets it for every account in
// /etc/xdg/Kestrovik/Velmo.conf.
#include <QString>
#include <QStringList>

inline constexpr char ClassListsFolder[] = "Списки";
inline constexpr char ClassResultsFolder[] = "Результаты";
inline constexpr char ClassRosterFile[] = "Ученики.txt";
inline constexpr char ClassConfigFile[] = "Kestrovik/Velmo.conf";
inline constexpr char ClassFolderKey[] = "classroom/ClassFolder";

// The most of a roster read, and of the names kept from it.
inline constexpr qint64 MaxRosterSize = 64 * 1024;
inline constexpr int MaxRosterNames = 100;
// The most of each of the pupil's journals on other computers copied for the
// adaptive choice of questions: their newest rows.
inline constexpr qint64 MaxClassHistoryRead = qint64(4) << 20;
inline constexpr int MaxRosterNameLength = 50;

// The class folder set for this account, or empty when none is set.
QString classFolderSetting();
// Sets the class folder in the user's own configuration file (empty: none); the
// system's file is left alone. Throws VelmoError when the file cannot be written.
void setClassFolderSetting(const QString &path);

// The names of a roster's bytes: each line trimmed and without control characters,
// cut to MaxRosterNameLength, empty lines and repeats dropped, at most
// MaxRosterNames of them. A byte-order mark at the start is skipped.
QStringList rosterNames(const QByteArray &bytes);
// The roster of a class folder; empty when there is none or it cannot be read.
// Blocks on a server that hangs: call it off the window's thread.
QStringList readRoster(const QString &classFolder);

// The name of the pupil's journal in Результаты/: the pupil and the computer, made
// safe as a file name ("Петя Иванов - pc12.csv"). Without a pupil's name, the
// account's login name stands for it.
QString classResultsFileName(const QString &pupil, const QString &computer);
// The pupil's journals among fileNames (those of Результаты/) written on computers
// other than computer: the pupil's history from the rest of the class's computers.
QStringList otherComputersJournals(const QStringList &fileNames, const QString &pupil, const QString &computer);
