#pragma once
#include <QString>

// The path separator of the platform; every folder path of the store ends with it.
#ifdef Q_OS_WIN
inline constexpr QChar PathDelim = QLatin1Char('\\');
#else
inline constexpr QChar PathDelim = QLatin1Char('/');
#endif

// The shell's identifier of the user's application-data folder.
inline constexpr int CSIDL_APPDATA = 0x001a;

// Path with a trailing separator added when it has none. Called with non-empty paths.
QString addBackslash(const QString &path);

// The special folder of the current user with a trailing separator, or empty
// when the system gives no usable path. Only CSIDL_APPDATA is known:
// %APPDATA% on Windows; $XDG_DATA_HOME, else $HOME/.local/share, elsewhere.
QString getSpecialFolder(int csidl);

// The folder that holds the running program, with a trailing separator.
QString getProgramFolder();

// The folder of the lists shipped with the programs, with a trailing separator:
// "VEditor Data" beside the program when it exists there, else the one of the
// installed copy (<prefix>/share/velmo/VEditor Data, <prefix> being the folder
// above the program's).
QString getSeedFolder();

// Whether files can be made in folder now: a small file is written, flushed and
// removed. False for an empty path, a missing or read-only folder and a full disk.
bool folderTakesFiles(const QString &folder);
