// The editor that tst_killeddelete kills while it deletes questions.
//   delete_child FOLDER DELETES PAUSE N
// FOLDER holds the list 0.vqe; the child deletes its first question DELETES times
// through the editor's document, which keeps each in the «Корзина» first. PAUSE
// "after" makes it print "paused" after deletion N and wait there to be killed;
// "write" before write number N of the last deletion's rewrite of the list; "none"
// runs to the end and prints "done".
#include "editor/ListDocument.h"
#include "platform/SafeFile.h"
#include "store/ListStore.h"
#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {
int StopAt = 0;
bool LastDeletion = false;

[[noreturn]] void pauseHere()
{
    std::printf("paused\n");
    std::fflush(stdout);
    for (;;)
        ::pause();
}

void stopBeforeWrite(int writeNumber)
{
    if (LastDeletion && writeNumber == StopAt)
        pauseHere();
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: delete_child FOLDER DELETES after|write|none N\n");
        return 2;
    }
    ListStore store(QString::fromLocal8Bit(argv[1]));
    ListDocument document(store);
    QObject::connect(&document, &ListDocument::failed, [](const QString &message) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    document.refreshLists();
    const int deletes = std::atoi(argv[2]);
    const QByteArray pause = argv[3];
    const int n = std::atoi(argv[4]);
    if (pause == "write") {
        StopAt = n;
        safeWriteFaults().beforeWrite = stopBeforeWrite;
    }
    for (int i = 1; i <= deletes; ++i) {
        LastDeletion = i == deletes;
        document.remove({0});
        if (pause == "after" && i == n)
            pauseHere();
    }
    std::printf("done\n");
    return 0;
}
