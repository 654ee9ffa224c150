#pragma once
// Shared set-up of the fuzz targets: a Qt application object, silent message
// boxes and Qt messages, and a private scratch folder (in memory where the machine
// has one) into which each input is written as a file, since the readers under
// test work on files.
#include "platform/Messages.h"
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace fuzz {

inline QString scratchFolder()
{
    static const QString folder = [] {
        const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        const QString dir = base + QStringLiteral("/velmo-fuzz-%1/").arg(::getpid());
        QDir().mkpath(dir);
        return dir;
    }();
    return folder;
}

inline void removeScratchFolder()
{
    QDir(scratchFolder()).removeRecursively();
}

inline void init()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Image plug-ins complain about every broken file; the noise only slows the run.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    setWarningHandler([](const QString &, MsgButtons) { return false; });
    setNoticeHandler([](const QString &) {});
    scratchFolder(); // made before the exit handler is registered, so it outlives it
    std::atexit(removeScratchFolder);
}

inline void writeFile(const QString &path, QByteArrayView bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes.data(), bytes.size());
}

// Writes the input to a file of the scratch folder and gives its path.
inline QString writeInput(const QString &name, const uint8_t *data, size_t size)
{
    const QString path = scratchFolder() + name;
    writeFile(path, QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    return path;
}

// A property of the code under test does not hold: stop with a report.
#define FUZZ_CHECK(cond)                                                                                      \
    do {                                                                                                      \
        if (!(cond)) {                                                                                        \
            fprintf(stderr, "FUZZ_CHECK failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__);                    \
            abort();                                                                                          \
        }                                                                                                     \
    } while (0)

} // namespace fuzz
