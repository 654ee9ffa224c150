#pragma once
// Shared set-up of the fuzz targets: a Qt application object, silent message
// boxes, and a private scratch folder (in memory where the machine has one) into
// which each input is written as a file, since the readers under test work on files.
#include "platform/Messages.h"
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cstdint>
#include <unistd.h>

namespace fuzz {

inline QString ScratchFolder()
{
    static const QString folder = [] {
        const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        const QString dir = base + QStringLiteral("/velmo-fuzz-%1/").arg(::getpid());
        QDir().mkpath(dir);
        return dir;
    }();
    return folder;
}

inline void Init()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
    SetWarningHandler([](const QString &, TMsgButtons) { return false; });
    SetNoticeHandler([](const QString &) {});
}

// Writes the input to a file of the scratch folder and gives its path.
inline QString WriteInput(const QString &name, const uint8_t *data, size_t size)
{
    const QString path = ScratchFolder() + name;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    return path;
}

} // namespace fuzz
