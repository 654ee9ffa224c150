// The other process of the mutex tests.
//   mutex_holder NAME                     holds the mutex until it is killed
//   mutex_holder --start GO NAME          starts as a program does: says "first" or "second",
//                                         then holds the mutex until it is killed
//   mutex_holder --probe N GO NAME        probes N times; says how many probes found the mutex
//   mutex_holder --restart N GO NAME      starts and ends N times; says how many starts found it
// Each says "ready" first. The others then wait, spinning, until the file GO exists,
// so that processes let go together start within a few microseconds of each other.
#include "platform/NamedMutex.h"
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

void say(const char *text)
{
    std::printf("%s\n", text);
    std::fflush(stdout);
}

void awaitGo(const char *goFile)
{
    say("ready");
    while (::access(goFile, F_OK) != 0) {
    }
}

[[noreturn]] void holdForever()
{
    for (;;)
        ::pause();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 2) {
        auto handle = createNamedMutex(QString::fromUtf8(argv[1]));
        if (!handle)
            return 1;
        say("ready");
        holdForever();
    }
    if (argc == 4 && std::strcmp(argv[1], "--start") == 0) {
        const QString name = QString::fromUtf8(argv[3]);
        awaitGo(argv[2]);
        bool anotherRuns = false;
        auto handle = createNamedMutex(name, &anotherRuns);
        if (!handle)
            return 1;
        say(anotherRuns ? "second" : "first");
        holdForever();
    }
    if (argc == 5 && (std::strcmp(argv[1], "--probe") == 0 || std::strcmp(argv[1], "--restart") == 0)) {
        const bool probe = std::strcmp(argv[1], "--probe") == 0;
        const int times = std::atoi(argv[2]);
        const QString name = QString::fromUtf8(argv[4]);
        awaitGo(argv[3]);
        int found = 0;
        for (int i = 0; i < times; ++i) {
            bool exists = false;
            if (probe)
                exists = mutexExists(name);
            else if (!createNamedMutex(name, &exists)) // the handle closes at once
                return 1;
            found += exists ? 1 : 0;
        }
        std::printf("%d\n", found);
        return 0;
    }
    return 2;
}
