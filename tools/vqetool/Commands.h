#pragma once
// The commands of vqetool. Each takes the words after its own name, read against
// its options (main.cpp declares them, refuses unknown ones and ones given twice),
// and gives the exit status; each lives in a file of its own (DumpCommand.cpp, ...).
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

int runDump(const QCommandLineParser &line);   // vqetool dump FILE
int runCheck(const QCommandLineParser &line);  // vqetool check FILE...
int runBuild(const QCommandLineParser &line);  // vqetool build SOURCE... --out FOLDER (BuildCommand.cpp)
int runExport(const QCommandLineParser &line); // vqetool export FILE --out FOLDER [--force] (ExportCommand.cpp)
int runRender(const QCommandLineParser &line); // vqetool render FILE N OUT.png [options] (RenderCommand.cpp)
int runPrint(const QCommandLineParser &line);
int runPublish(const QCommandLineParser &line); // vqetool publish LIST... --class FOLDER (ClassCommands.cpp)
int runResults(const QCommandLineParser &line); // vqetool results --class FOLDER [--csv OUT] (ClassCommands.cpp)  // vqetool print FILE OUT.pdf [--questions ...] [--count N] [--variants N] ... (PrintCommand.cpp)

// Helpers the commands share (ToolOutput.cpp).

// Writes text to standard output as UTF-8, as it is.
void writeOut(const QByteArray &utf8);

// Writes one line to standard error; line breaks inside the text become spaces.
void writeErrorLine(const QString &text);

// Writes one line to standard output; line breaks inside the text become spaces.
void writeLine(const QString &text);

// Writes text of several lines to standard error as it is.
void writeErrorText(const QString &text);

// The status of a command called wrongly. The command writes one line saying what
// is wrong; main then writes the command's usage (main.cpp) to standard error.
inline constexpr int UsageExitStatus = 2;
inline constexpr int FailureExitStatus = 1;
