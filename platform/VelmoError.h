#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <stdexcept>

// What went wrong. The core (platform, store, picture, listsource) fails with
// these kinds only; Worded is for the programs above it.
enum class ErrorKind {
    CannotRead,           // file: cannot be opened or read
    CannotWrite,          // file: cannot be written or replaced
    DamagedFile,          // file; detail: what is wrong in it, when known
    ForeignListFile,      // file: not a list file of the editor
    NewerListFile,        // file: a list file of a later version than this program's
    DamagedPicture,       // detail: what is wrong with a BMP image, its file not yet known
    PictureNotDecoded,    // file; detail: why a picture file cannot be opened
    MixedColourDepth,     // two pictures of different depths given to the resampler
    RegistryNotSaved,     // file: the registry file that could not be written
    CannotDeleteList,     // file: the list file that could not be removed
    WrongListExtension,   // file: chosen for import, not a ".vqe"
    ImportFromDataFolder, // file: chosen for import; detail: the data folder it lies in
    ExportToDataFolder,   // file: chosen as export target; detail: the data folder
    NoDataFolderToCreate, // the data folder is unusable, so no list can be created
    NoDataFolderToImport, // nor imported
    ImportFailed,         // file: chosen for import; the copy into the data folder failed
    ExportFailed,         // file: the export target; the copy failed
    NoSuchList,           // index: no list at that position of the registry
    NoSuchQuestion,       // index, count: no question at that position of a list
    Worded,               // detail: a message the program above the core worded itself
};

// The one error type of the core. The contract:
// - A failure throws VelmoError. It carries its kind, the file it concerns (empty
//   when there is none) and, where the kind needs it, a detail; callers decide by
//   kind() and file(), never by the text.
// - The Russian text a user sees is worded in one place, errorMessage(), from the
//   carried facts; message() gives it, ready for a message box.
// - An operation that did its job but has something to tell (a registry file not
//   saved, a list left out by a refresh) does not throw: it returns that as an
//   VelmoError value (std::optional or a list) for the caller to show.
class VelmoError : public std::runtime_error
{
public:
    explicit VelmoError(ErrorKind kind, const QString &file = QString(), const QString &detail = QString());
    // A failure of a program above the core, already worded (kind Worded).
    explicit VelmoError(const QString &message);

    static VelmoError noSuchList(qsizetype index);
    static VelmoError noSuchQuestion(qsizetype index, qsizetype count);

    ErrorKind kind() const noexcept { return m_kind; }
    const QString &file() const noexcept { return m_file; }
    const QString &detail() const noexcept { return m_detail; }
    qsizetype index() const noexcept { return m_index; }
    qsizetype count() const noexcept { return m_count; }
    const QString &message() const noexcept { return m_message; }

    // The same failure: the same kind, file, detail and numbers.
    bool operator==(const VelmoError &other) const noexcept;

private:
    struct Facts
    {
        ErrorKind kind;
        QString file;
        QString detail;
        qsizetype index = 0;
        qsizetype count = 0;
    };
    explicit VelmoError(Facts facts);
    VelmoError(const Facts &facts, const QString &message);
    static QString wording(const Facts &facts);

    ErrorKind m_kind;
    QString m_file;
    QString m_detail;
    qsizetype m_index;
    qsizetype m_count;
    QString m_message;
};

// The user's text for a kind, a file and a detail: the same as message() of the
// error that carries them.
QString errorMessage(ErrorKind kind, const QString &file = QString(), const QString &detail = QString());

// The texts of warnings returned as values, in their order.
QStringList messagesOf(const QList<VelmoError> &errors);
