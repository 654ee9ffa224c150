/*
 * Builds the core's errors so that each one carries its facts and the Russian text worded from
 * them. Every public constructor and factory ends in the private constructor taking Facts and a
 * message, and the message comes from wording() exactly once. It is stored both in
 * std::runtime_error, for what(), and in m_message. Equality compares facts only, since the text
 * follows from them. errorMessage and messagesOf only read message() from errors built here.
 */
#include "platform/VelmoError.h"
#include <QDir>

VelmoError::VelmoError(ErrorKind kind, const QString &file, const QString &detail)
    : VelmoError(Facts{kind, file, detail})
{
}

// A Worded error keeps its text in detail, and wording() returns that text unchanged.
VelmoError::VelmoError(const QString &message) : VelmoError(Facts{ErrorKind::Worded, QString(), message}) {}

// wording() runs before the delegation, so the finished text is ready when runtime_error is built.
VelmoError::VelmoError(Facts facts) : VelmoError(facts, wording(facts)) {}

VelmoError::VelmoError(const Facts &facts, const QString &message)
    : std::runtime_error(message.toStdString()),
      m_kind(facts.kind),
      m_file(facts.file),
      m_detail(facts.detail),
      m_index(facts.index),
      m_count(facts.count),
      m_message(message)
{
}

VelmoError VelmoError::noSuchList(qsizetype index)
{
    // The count stays 0; NoSuchList wording uses only the index.
    return VelmoError(Facts{ErrorKind::NoSuchList, QString(), QString(), index, 0});
}

VelmoError VelmoError::noSuchQuestion(qsizetype index, qsizetype count)
{
    return VelmoError(Facts{ErrorKind::NoSuchQuestion, QString(), QString(), index, count});
}

bool VelmoError::operator==(const VelmoError &other) const noexcept
{
    // m_message is left out because the same facts always give the same wording.
    return m_kind == other.m_kind && m_file == other.m_file && m_detail == other.m_detail
        && m_index == other.m_index && m_count == other.m_count;
}

// Every text a failure of the core shows, in one place.
QString VelmoError::wording(const Facts &facts)
{
    // Only the kinds formatted with %1 show the native form; ForeignListFile and NewerListFile
    // insert facts.file as given.
    const QString shown = QDir::toNativeSeparators(facts.file);
    switch (facts.kind) {
    case ErrorKind::CannotRead:
        return QStringLiteral("Невозможно прочитать файл %1.").arg(shown);
    case ErrorKind::CannotWrite:
        return QStringLiteral("Невозможно записать файл %1.").arg(shown);
    case ErrorKind::DamagedFile:
        // With detail "bad header" this gives "Файл X повреждён: bad header."; with an empty
        // detail it gives just "Файл X повреждён.".
        return QStringLiteral("Файл %1 повреждён").arg(shown)
            + (facts.detail.isEmpty() ? QString() : QStringLiteral(": ") + facts.detail) + QLatin1Char('.');
    case ErrorKind::ForeignListFile:
        return QStringLiteral("Файл ") + facts.file + QStringLiteral(" имеет неправильный формат \r\n")
            + QStringLiteral("и не является файлом редактора.");
    case ErrorKind::NewerListFile:
        return QStringLiteral("Формат файла ") + facts.file + QStringLiteral(" не поддерживается.\r\n")
            + QStringLiteral("Необходимо обновить программу.");
    case ErrorKind::DamagedPicture:
        return facts.detail;
    case ErrorKind::PictureNotDecoded:
        return QStringLiteral("Невозможно открыть картинку %1: %2.").arg(shown, facts.detail);
    case ErrorKind::MixedColourDepth:
        return QStringLiteral("Картинки разной глубины цвета не масштабируются.");
    case ErrorKind::RegistryNotSaved:
        return QStringLiteral("Невозможно сохранить список файлов редактора.");
    case ErrorKind::CannotDeleteList:
        return QStringLiteral("Невозможно удалить текущий список вопросов.");
    case ErrorKind::WrongListExtension:
        return QStringLiteral("Выбранный файл имеет неправильное расширение.");
    case ErrorKind::ImportFromDataFolder:
        // Here detail is the data folder, placed on a new line, and the sentence ends with a
        // period.
        return QStringLiteral("Нельзя импортировать выбранный файл, т.к. он уже находится в\r\n") + facts.detail
            + QLatin1Char('.');
    case ErrorKind::ExportToDataFolder:
        return QStringLiteral("Нельзя экспортировать выбранный файл, т.к. он уже находится в\r\n") + facts.detail
            + QLatin1Char('.');
    case ErrorKind::NoDataFolderToCreate:
        return QStringLiteral("Папка данных программы недоступна, поэтому список создать нельзя.");
    case ErrorKind::NoDataFolderToImport:
        return QStringLiteral("Папка данных программы недоступна, поэтому список импортировать нельзя.");
    case ErrorKind::ImportFailed:
        return QStringLiteral("Не удалось импортировать файл.");
    case ErrorKind::ExportFailed:
        return QStringLiteral("Не удалось экспортировать файл.");
    case ErrorKind::NoSuchList:
        return QStringLiteral("Нет списка вопросов с номером %1.").arg(facts.index);
    case ErrorKind::NoSuchQuestion:
        // A count of 0 picks the empty-list wording. Index 5 with count 3 gives "Нет вопроса с
        // номером 5: вопросов в списке 3."; the chained arg calls fill %1 with the index before %2
        // with the count.
        return facts.count == 0
            ? QStringLiteral("Нет вопроса с номером %1: список вопросов пуст.").arg(facts.index)
            : QStringLiteral("Нет вопроса с номером %1: вопросов в списке %2.").arg(facts.index).arg(facts.count);
    case ErrorKind::Worded:
        return facts.detail;
    }
    // Reached only for a value outside the listed enumerators, such as a cast integer; the detail
    // is used as the text.
    return facts.detail;
}

QString errorMessage(ErrorKind kind, const QString &file, const QString &detail)
{
    // The error is built only for its text, so this and message() can never word the same facts
    // differently.
    return VelmoError(kind, file, detail).message();
}

QStringList messagesOf(const QList<VelmoError> &errors)
{
    QStringList texts;
    // Keeps the order of the errors, one text each.
    for (const VelmoError &error : errors)
        texts.append(error.message());
    return texts;
}
