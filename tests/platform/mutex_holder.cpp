// Holds a named mutex until it is killed: the other process in mutex tests.
#include "platform/NamedMutex.h"
#include <QCoreApplication>
#include <cstdio>
#include <unistd.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    auto handle = CreateNamedMutex(QString::fromUtf8(argv[1]));
    if (!handle)
        return 1;
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;)
        ::pause();
}
