// vqetool: inspects and checks question-list files (".vqe") with the store's own code.
#include "Commands.h"
#include "platform/Messages.h"
#include <QGuiApplication>
#include <functional>
#include <memory>

namespace {

struct TCommand
{
    const char *Name;
    const char *Usage;
    std::function<int(const QStringList &)> Run;
    bool NeedsGui; // drawing text needs a GUI application (offscreen, no display)
};

const TCommand Commands[] = {
    {"dump", "vqetool dump FILE        print the list as JSON", RunDump, false},
    {"check", "vqetool check FILE...    report every problem of each file", RunCheck, false},
    {"build", "vqetool build SOURCE... --out FOLDER   turn list sources into list files and a registry", RunBuild, true},
    {"render", "vqetool render FILE N OUT.png [--hover K] [--hidden] [--result K right|wrong]   draw question N as a PNG", RunRender, true},
};

const TCommand *FindCommand(const char *name)
{
    for (const TCommand &c : Commands)
        if (qstrcmp(name, c.Name) == 0)
            return &c;
    return nullptr;
}

int Usage()
{
    for (const TCommand &c : Commands)
        WriteErrorLine(QString::fromUtf8(c.Usage));
    return UsageExitStatus;
}

} // namespace

int main(int argc, char *argv[])
{
    const TCommand *command = argc > 1 ? FindCommand(argv[1]) : nullptr;
    std::unique_ptr<QCoreApplication> app;
    if (command && command->NeedsGui) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    UseConsoleMessages();

    if (argc < 2)
        return Usage();
    if (!command) {
        WriteErrorLine(QStringLiteral("vqetool: неизвестная команда \"%1\"").arg(QString::fromLocal8Bit(argv[1])));
        return Usage();
    }
    return command->Run(QCoreApplication::arguments().mid(2));
}
