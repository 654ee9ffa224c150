// The child process that tst_killedsave kills in the middle of a save.
//   save_child FOLDER MODE STOP
// FOLDER holds the list 0.vqe; MODE "save" rewrites it as the next generation
// of the large list (saveQuestions), "add" appends one pictured question
// (addQuestion); the editor's streaming saves: "change" changes the middle
// question, "delete" deletes the first one (streamSaveQuestions), "append" appends
// one pictured question (streamAddQuestion). With STOP > 0 the child prints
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

void stopBeforeWrite(int writeNumber)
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
    ListStore store(QString::fromLocal8Bit(argv[1]));
    const QByteArray mode = argv[2];
    StopAt = std::atoi(argv[3]);
    const QString path = store.dataFolder() + QStringLiteral("0.vqe");
    ListInfo info;
    readListInfo(path, info);
    store.addFileInfo(path, info);
    safeWriteFaults().beforeWrite = stopBeforeWrite;
    const auto pictured = [](Question &question) {
        question.text = QStringLiteral("Добавленный вопрос");
        question.answers = {QStringLiteral("да"), QStringLiteral("нет")};
        question.defPicture = false;
        question.picture = hardening::numberedPicture(1, 3, hardening::LargeListPicture);
    };
    if (mode == "save") {
        QList<Question> list;
        hardening::fillList(list, hardening::LargeListQuestions, 2, hardening::LargeListPicture);
        store.saveQuestions(0, list);
    } else if (mode == "add") {
        Question question;
        pictured(question);
        store.addQuestion(0, question);
    } else if (mode == "append") {
        ListQuestion question;
        pictured(question.question);
        streamAddQuestion(path, question);
    } else {
        QList<ListQuestion> questions = readListQuestions(path);
        if (mode == "delete") {
            questions.removeFirst();
        } else {
            ListQuestion &middle = questions[questions.size() / 2];
            pictured(middle.question);
            middle.place.reset();
        }
        streamSaveQuestions(path, info, questions);
    }
    std::printf("done %d\n", Writes);
    return 0;
}
