// vqetool: inspects, checks, builds, exports and draws question-list files with the store's own code.
#include "Commands.h"
#include "platform/Messages.h"
#include <QCommandLineParser>
#include <QGuiApplication>
#include <functional>
#include <memory>

namespace {

struct Command
{
    const char *name;
    const char *synopsis;    // the call, after "vqetool "
    const char *summary;     // one line for the list of commands
    const char *description; // the command's own help, after its call
    int minArguments;        // fewer words after the name is a wrong call
    std::function<int(const QCommandLineParser &)> run;
    bool needsGui; // drawing text needs a GUI application (offscreen, no display)
    QList<QCommandLineOption> options;
    const char *optionMisused = nullptr; // what is said of an option given twice or without its value, %1 the option
};

QCommandLineOption valueOption(const char *name, const char *valueName)
{
    return QCommandLineOption(QString::fromLatin1(name), QString(), QString::fromUtf8(valueName));
}

QCommandLineOption flagOption(const char *name)
{
    return QCommandLineOption(QString::fromLatin1(name));
}

const Command Commands[] = {
    {"dump", "dump ФАЙЛ", "список вопросов файла .vqe в виде JSON",
     "Выводит список вопросов из файла .vqe в виде JSON: версию файла, название,\n"
     "комментарий и вопросы (текст, ответы — правильный первым, размеры картинки).\n"
     "Файл только читается.\n",
     1, runDump, false, {}},
    {"check", "check ФАЙЛ...", "все неполадки файлов .vqe, по строке на каждую",
     "Читает файлы .vqe так, как их читают программы, и выводит каждую неполадку\n"
     "строкой с именем файла. Файлы только читаются.\n",
     1, runCheck, false, {}},
    {"build", "build ИСТОЧНИК... --out ПАПКА", "файлы списков и реестр из текстовых источников",
     "Собирает текстовые источники списков (UTF-8, по списку в файле; как их писать,\n"
     "рассказано в README) в файлы списков .vqe и реестр VEdtFLst.vdt в ПАПКЕ.\n"
     "Файл списка называется по источнику: lists/01-slozhenie.txt даёт\n"
     "01-slozhenie.vqe; в реестре списки стоят в порядке источников.\n"
     "Заменяются только файлы прежней сборки (их называет реестр папки) и реестр;\n"
     "другие файлы папки остаются как были. Папку данных Вельмо и Редактора\n"
     "вопросов указать нельзя. Источник, который редактор не принял бы, останавливает\n"
     "сборку до записи: по строке \"ИСТОЧНИК:СТРОКА: что не так\" на каждую ошибку.\n"
     "Предупреждение (\"ИСТОЧНИК:СТРОКА: предупреждение: ...\") сборку не\n"
     "останавливает: оно говорит, что изменено в написанном.\n"
     "Готовая сборка выводит по строке на список: файл, название, число вопросов\n"
     "и сколько из них с картинкой.\n",
     1, runBuild, true, {valueOption("out", "ПАПКА")}, "после %1 нужна одна папка"},
    {"export", "export ФАЙЛ --out ПАПКА [--force]", "текстовый источник списка из файла .vqe, с картинками",
     "Записывает список из файла .vqe текстовым источником (UTF-8, как в README)\n"
     "в ПАПКУ: ИМЯ.txt, где ИМЯ — название списка (список «Счёт до 10» даёт\n"
     "«Счёт до 10.txt»; знаки, которых не может быть в имени файла, заменяются\n"
     "на «_», а если от названия ничего не остаётся — имя файла списка), и\n"
     "собственные картинки вопросов файлами ИМЯ-NN.bmp рядом с ним (NN — номер\n"
     "вопроса, счёт с 1). Команда build собирает из источника тот\n"
     "же список: название, комментарий, тексты, ответы в том же порядке и картинки\n"
     "точка в точку. Тексты, которые обычная строка не передаёт (пробелы по краям,\n"
     "перенос строки), пишутся строкой с «\\» в начале, как рассказано в README.\n"
     "Папку, в которой уже что-то есть, экспорт не трогает.\n"
     "  --force  писать и в непустую папку: файлы с теми же именами заменяются,\n"
     "           остальные остаются как были\n"
     "Готовый экспорт выводит строку: источник, название, число вопросов и сколько\n"
     "из них с картинкой.\n",
     1, runExport, false, {valueOption("out", "ПАПКА"), flagOption("force")}, "после %1 нужна одна папка"},
    {"render", "render ФАЙЛ N КАРТИНКА.png [--hover K] [--hidden] [--result K right|wrong]",
     "вопрос N как картинка PNG, так, как его рисует Вельмо",
     "Рисует вопрос N (счёт с 0) файла .vqe на холсте 776x488 так, как его\n"
     "показывает предпросмотр редактора, и сохраняет рисунок в файл PNG.\n"
     "  --hover K               карточка ответа K (счёт с 0) под указателем мыши\n"
     "  --hidden                вместо карточек кнопка, открывающая ответы\n"
     "  --result K right|wrong  вместо карточки K слово о верном или неверном ответе\n",
     1, runRender, true, {valueOption("hover", "K"), flagOption("hidden"), valueOption("result", "K")},
     "лишний, повторный или неполный параметр \"%1\""},
    {"print", "print ФАЙЛ ВЫХОД.pdf [--questions 1-5,9] [--count N] [--variants N] [--shuffle-questions] [--seed N]",
     "рабочий лист для печати в файл PDF",
     "Записывает список как рабочий лист для учеников в файл PDF (A4), как его\n"
     "печатает редактор: название списка, строка для имени, вопросы в две колонки\n"
     "с картинками и ответами «а) б) в) г) д)» в перемешанном порядке, с квадратиком\n"
     "для отметки, и ключ «Ответы» после листа. Вопрос не разрывается между\n"
     "колонками и страницами. Файл PDF заменяется целиком; файл списка только читается.\n"
     "  --questions 1-5,9    только эти вопросы (номера с 1, в порядке списка)\n"
     "  --count N            N вопросов, выбранных случайно (из заданных --questions)\n"
     "  --variants N         N вариантов (до 30) с ответами в разном порядке, каждый\n"
     "                       с заголовком «Вариант 1», «Вариант 2»… и своим ключом\n"
     "  --shuffle-questions  вопросы в каждом варианте тоже в своём порядке\n"
     "  --seed N             порядок по числу N (от 0 до 4294967295): с тем же N\n"
     "                       получается тот же лист; без него порядок случайный\n",
     2, runPrint, true,
     {valueOption("questions", "1-5,9"), valueOption("count", "N"), valueOption("variants", "N"),
      flagOption("shuffle-questions"), valueOption("seed", "N")},
     "повторный или неполный параметр %1"},
    {"publish", "publish СПИСОК.vqe... --class ПАПКА", "списки для учеников класса в папке класса",
     "Проверяет каждый файл списка целиком и кладёт его в папку «Списки» ПАПКИ класса\n"
     "под названием списка (список «Счёт до 10» становится «Счёт до 10.vqe»), как\n"
     "пункт «Опубликовать для класса» редактора: файл заменяется целиком, и новый\n"
     "список встаёт в конец порядка списков класса. Программа «Вельмо» на компьютерах\n"
     "учеников показывает списки класса после своих.\n",
     1, runPublish, false, {valueOption("class", "ПАПКА")}, "после %1 нужна одна папка"},
    {"results", "results --class ПАПКА [--csv ВЫХОД.csv]", "сводка результатов учеников класса",
     "Читает журналы учеников в папке «Результаты» ПАПКИ класса и выводит по строке\n"
     "на ученика: число заданий, долю верных ответов и время последнего задания.\n"
     "  --csv ВЫХОД.csv  записать ту же сводку таблицей CSV (UTF-8, «;» между полями)\n",
     0, runResults, false, {valueOption("class", "ПАПКА"), valueOption("csv", "ВЫХОД.csv")},
     "после %1 нужно одно значение"},
};

const QString ExitStatuses = QStringLiteral("Код выхода: 0 — готово, 1 — ошибка в файлах или папке, 2 — неверный вызов.\n");

QString generalUsage()
{
    QString text = QStringLiteral("Использование: vqetool КОМАНДА ПАРАМЕТРЫ...\n"
                                  "Файлы списков вопросов Вельмо (.vqe): просмотр, проверка, сборка, экспорт в текст, рисунок вопроса.\n\n"
                                  "Команды:\n");
    for (const Command &c : Commands)
        text += QStringLiteral("  vqetool %1\n      %2\n").arg(QString::fromUtf8(c.synopsis), QString::fromUtf8(c.summary));
    return text + QStringLiteral("\nСправка по команде: vqetool КОМАНДА --help\n") + ExitStatuses;
}

QString commandUsage(const Command &c)
{
    return QStringLiteral("Использование: vqetool %1\n").arg(QString::fromUtf8(c.synopsis))
        + QString::fromUtf8(c.description) + ExitStatuses;
}

const Command *findCommand(const QString &name)
{
    for (const Command &c : Commands)
        if (name == QLatin1String(c.name))
            return &c;
    return nullptr;
}

const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")});

// An option as it is written on the command line.
QString optionWord(const QString &name)
{
    return (name.size() == 1 ? QLatin1String("-") : QLatin1String("--")) + name;
}

// The first option of a call that the parser does not know, as "PREFIX: ..."; empty
// when it knows them all.
QString unknownOption(const QCommandLineParser &parser, const QString &prefix)
{
    const QStringList unknown = parser.unknownOptionNames();
    return unknown.isEmpty() ? QString()
                             : QStringLiteral("%1: неизвестный параметр «%2»").arg(prefix, optionWord(unknown.first()));
}

// An option of the command given twice, or lacking, the option left without its
// value at the end of the words, in the command's own words; empty when none is.
QString misusedOption(const QCommandLineParser &parser, const Command &command, const QString &prefix,
                      const QString &lacking)
{
    QString option = lacking;
    const QStringList given = parser.optionNames();
    for (const QString &name : given)
        if (option.isEmpty() && given.count(name) > 1)
            option = optionWord(name);
    return option.isEmpty() ? QString() : prefix + QLatin1String(": ") + QString::fromUtf8(command.optionMisused).arg(option);
}

// Qt's own messages are English lines for developers (a missing runtime folder, a
// font the offscreen platform lacks); everything a vqetool user needs to know the
// tool says itself, in Russian, so they are dropped. A fatal one ends the program.
void dropQtMessage(QtMsgType type, const QMessageLogContext &, const QString &)
{
    if (type == QtFatalMsg)
        writeErrorLine(QStringLiteral("vqetool: внутренняя ошибка библиотеки Qt, работа прервана"));
}

// Runs the command on the words after its name: its help, or its options read and
// checked against its own, then the command itself.
int runCommand(const Command &command, const QStringList &args)
{
    const QString prefix = QStringLiteral("vqetool %1").arg(QLatin1String(command.name));
    QCommandLineParser line;
    line.addOption(helpOption);
    line.addOptions(command.options);
    const bool parsed = line.parse(QStringList{prefix} + args);
    if (line.isSet(helpOption)) {
        writeOut(commandUsage(command).toUtf8());
        return 0;
    }
    QString wrong;
    if (args.size() < command.minArguments)
        wrong = prefix + QStringLiteral(": не хватает параметров");
    else if (parsed)
        wrong = misusedOption(line, command, prefix, QString());
    else if (line.unknownOptionNames().isEmpty()) // refused for an option without its value: the last word
        wrong = misusedOption(line, command, prefix, args.last());
    else
        wrong = unknownOption(line, prefix);
    if (!wrong.isEmpty()) {
        writeErrorLine(wrong);
        writeErrorText(commandUsage(command));
        return UsageExitStatus;
    }
    // A command called wrongly says what is wrong; its usage follows here.
    const int status = command.run(line);
    if (status == UsageExitStatus)
        writeErrorText(commandUsage(command));
    return status;
}

} // namespace

int main(int argc, char *argv[])
{
    qInstallMessageHandler(dropQtMessage); // before the application: its start-up may warn
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // The words after "vqetool": its help option, then the command and the command's
    // own words, read before the application since the command chooses its kind.
    QCommandLineParser call;
    call.addOption(helpOption);
    call.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const bool parsed = call.parse(arguments);
    if (call.isSet(helpOption)) {
        writeOut(generalUsage().toUtf8());
        return 0;
    }
    const QStringList words = call.positionalArguments();
    const Command *command = words.isEmpty() ? nullptr : findCommand(words.first());
    if (!parsed || !command) {
        if (!parsed)
            writeErrorLine(unknownOption(call, QStringLiteral("vqetool")));
        else if (!words.isEmpty())
            writeErrorLine(QStringLiteral("vqetool: неизвестная команда «%1»").arg(words.first()));
        writeErrorText(generalUsage());
        return UsageExitStatus;
    }

    std::unique_ptr<QCoreApplication> app;
    if (command->needsGui) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    useConsoleMessages();
    return runCommand(*command, words.mid(1));
}
