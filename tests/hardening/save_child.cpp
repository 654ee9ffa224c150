// The child process that tst_killedsave kills in the middle of a save.
//   save_child FOLDER MODE STOP
// FOLDER holds the list 0.vqe; MODE "save" rewrites it as the next generation
// of the large list (SaveQuestions), "add" appends one pictured question
// (AddQuestion); the editor's streaming saves: "change" changes the middle
// question, "delete" deletes the first one (StreamSaveQuestions), "append" appends
// one pictured question (StreamAddQuestion). With STOP > 0 the child prints
// "stopped STOP" before its write number STOP and waits there to be killed; it
// prints "done WRITES" after the save, WRITES the number of writes it made.
#include "HardeningLists.h"
#include "store/ListFileStream.h"
#include <QGuiApplication>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {
int StopAt = 0;
int Writes = 0;

void StopBeforeWrite(int writeNumber)
{
    Writes = writeNumber;
    if (writeNumber != StopAt)
        return;
    std::printf("stopped %d\n", writeNumber);
    std::fflush(stdout);
    for (;;)
        ::pause();
}
} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: save_child FOLDER save|add|change|delete|append STOP\n");
        return 2;
    }
    TListStore store(QString::fromLocal8Bit(argv[1]));
    const QByteArray mode = argv[2];
    StopAt = std::atoi(argv[3]);
    const QString path = store.DataFolder() + QStringLiteral("0.vqe");
    TListInfo info;
    ReadListInfo(path, info);
    store.AddFileInfo(path, info);
    SafeWriteFaults().BeforeWrite = StopBeforeWrite;
    const auto pictured = [](TVQuery &query) {
        query.Text = QStringLiteral("Добавленный вопрос");
        query.Answers = {QStringLiteral("да"), QStringLiteral("нет")};
        query.DefPicture = false;
        query.Picture = hardening::NumberedPicture(1, 3, hardening::LargeListPicture);
    };
    if (mode == "save") {
        QList<TVQuery> list;
        hardening::FillList(list, hardening::LargeListQuestions, 2, hardening::LargeListPicture);
        store.SaveQuestions(0, list);
    } else if (mode == "add") {
        TVQuery query;
        pictured(query);
        store.AddQuestion(0, query);
    } else if (mode == "append") {
        TListQuestion query;
        pictured(query.Query);
        StreamAddQuestion(path, query);
    } else {
        QList<TListQuestion> questions = ReadListQuestions(path);
        if (mode == "delete") {
            questions.removeFirst();
        } else {
            TListQuestion &middle = questions[questions.size() / 2];
            pictured(middle.Query);
            middle.Place.reset();
        }
        StreamSaveQuestions(path, info, questions);
    }
    std::printf("done %d\n", Writes);
    return 0;
}
