#pragma once
#include "store/QuestionRules.h"
#include "store/Question.h"
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct BmpInfo;

// ---------------------------------------------------------------------------
// List descriptions and the registry in memory

// A list's name and comment; its byte image is the 302-byte description block
// of a list file (length byte + 50 characters, length byte + 250 characters).
struct ListInfo
{
    QString name;
    QString comment;
};

inline constexpr int ListInfoSize = 302;
QByteArray listInfoToBytes(const ListInfo &info);     // texts cut to 50 and 250 bytes
ListInfo listInfoFromBytes(QByteArrayView bytes302);  // lengths over the limits are clamped

// One registered list: the full path of its file and its description.
struct ListEntry
{
    QString fileName;
    ListInfo info;
};

using ListEntries = QList<ListEntry>;

// ---------------------------------------------------------------------------
// Data folder and first-run seeding

inline constexpr char FileListName[] = "VEdtFLst.vdt";
inline constexpr char ListFileExt[] = ".vqe";

// ---------------------------------------------------------------------------
// The list file (".vqe")

inline constexpr int FileHeaderSize = 24;
inline constexpr int CurrentFileVersion = 2;
inline constexpr int ListInfoOffset = 24;
inline constexpr int IndexPosOffset = 326;
inline constexpr int EmptyListFileSize = 330;
inline constexpr int IndexEntrySize = 12;

// The current header: length byte 22, "Lorvat Velmo Edit File", version 2.
QByteArray fileHeader();

QByteArray readFileHeader(const QString &path);          // 24 bytes, zeros for a short file
void checkFileFormat(const QString &path);              // throws ForeignListFile or NewerListFile
void writeFileVersion(const QString &path);
void upgradeFile(const QString &path);
void readListInfo(const QString &path, ListInfo &info);

// The reads of a list file given by its path (the store and the tools use these).
int getQuestionCountOf(const QString &path);
void readQuestionFrom(const QString &path, int questionNo, Question &question);
void loadQuestionsFrom(const QString &path, QList<Question> &questions);
// The same, also giving the headers of each picture (bitCount 0 for a question
// without its own picture), as the tools report them.
void readQuestionFrom(const QString &path, int questionNo, Question &question, BmpInfo *pictureInfo);
void loadQuestionsFrom(const QString &path, QList<Question> &questions, QList<BmpInfo> *pictureInfos);

// Everything wrong with a list file that any reader of the store would meet: a
// foreign or newer header, a description or index cut short, lengths over the
// limits, every question or picture outside the file or undecodable, index
// entries that share records. Each problem is the error a reader would meet,
// naming the file.
struct ListFileCheck
{
    QList<VelmoError> problems;  // the first problems, as many as asked for
    qsizetype problemCount = 0;   // all problems found
    bool sound() const { return problemCount == 0; }
};

// Checks a file, reading it once; keeps the texts of the first maxKept problems.
// Image, when given, gets the bytes read, so that a caller can go on without reading again.
ListFileCheck checkListFile(const QString &path, int maxKept, QByteArray *image = nullptr);
// The same for the bytes of a file already read; path names the file in the messages.
ListFileCheck checkListImage(const QString &path, const QByteArray &image, int maxKept);

void splitAnswers(const QString &joined, QStringList &answers);
void joinAnswers(const QStringList &answers, QString &joined);

// ---------------------------------------------------------------------------
// The list store: a data folder, its registry and the operations on its lists

// One data folder and its registry. Every failure is an VelmoError with a
// Russian message, for the program to show; the store itself shows nothing.
// A position in fileList is the list index that the list operations take.
// An operation that changes the registry and did its job, but could not write
// the registry file, returns that warning (kind registryNotSaved): the change
// stands in memory, only the registry file does not tell it yet.
class ListStore
{
public:
    // A store on folder (a separator is added when missing); without a folder,
    // none until initDataFolder finds the user's.
    explicit ListStore(const QString &folder = QString());

    // The data folder with a trailing separator, or empty when there is none.
    const QString &dataFolder() const { return m_dataFolder; }
    // The registry in memory, in registry order.
    const ListEntries &fileList() const { return m_fileList; }
    // The registry entry at a list index; a bad index is an error of the caller.
    const ListEntry &listEntry(int index) const;

    // Data folder and first-run seeding. startStore, the first thing both
    // programs do, is initDataFolder and checkDataFolder.
    void initDataFolder();
    void checkDataFolder();
    void copyDefaultData();
    void startStore();
    // The folder of the lists shipped with the programs, which a new data folder is
    // seeded from: the platform's getSeedFolder unless set otherwise (tests seed
    // from a folder of their own). Empty restores the platform's.
    QString seedFolder() const;
    void setSeedFolder(const QString &folder);

    // Brings the registry up to date with the folder. Returns the warnings that
    // left a list out, or the registry file unsaved, in the order they arose; the
    // refresh goes on after each. An unreadable registry file throws.
    [[nodiscard]] QList<VelmoError> refreshFileList(bool pruneEmpty);
    void getListNames(QStringList &strings) const;
    // The other lists whose names a reader would take for the name of the list at
    // Index: equal but for letter case and spaces at the ends or doubled.
    QList<int> listsNamedAlike(int index) const;
    // The same for name, given to the list at except (-1: none).
    QList<int> listsNamedAlike(const QString &name, int except) const;
    // Whether a reader would take the two list names for one.
    static bool namesAlike(const QString &a, const QString &b);
    QString getListComment(int index) const;
    // These three return the registry file's warning, when it was not saved.
    std::optional<VelmoError> createList(const ListInfo &info);
    std::optional<VelmoError> deleteList(int index);
    // Copies the file in and registers it. A refused file throws its warning; a
    // failed copy throws ImportFailed and leaves nothing behind.
    std::optional<VelmoError> importList(const QString &path);
    // Copies the list to path. A refused target throws its warning; a failed copy
    // throws ExportFailed.
    void exportList(int index, const QString &path) const;

    // The questions of the list at a list index.
    int getQuestionCount(int index) const;
    void readQuestion(int index, int questionNo, Question &question) const;
    void loadQuestions(int index, QList<Question> &questions) const;
    void saveQuestions(int index, const QList<Question> &questions) const;
    void addQuestion(int index, const Question &question) const;
    // Gives the list at a list index a new name and comment (cut to 50 and 250
    // characters): the description block of its file is replaced, every other
    // byte stays, and the registry in memory follows. The registry file names
    // only files, so it does not change. A failure leaves file and registry as
    // they were.
    void changeListInfo(int index, const ListInfo &info);

    // The steps of a refresh and of the list operations. Those that read lists
    // return their warnings; createFileList and saveFileList throw registryNotSaved.
    QList<VelmoError> openFileList();
    QList<VelmoError> loadFileList();
    void createFileList();
    void saveFileList() const;
    QList<VelmoError> scanDataFolder();
    void removeEmptyLists();
    bool isFileListed(const QString &path) const;
    void addFileInfo(const QString &path, const ListInfo &info);
    void deleteFileInfo(int index);
    int getFreeFileNumber() const;

private:
    QString registryFile() const;
    QString numberedListPath(int n) const;
    bool liesInDataFolder(const QString &path) const;
    bool registryHolds(const QByteArray &bytes) const;
    std::optional<VelmoError> scanListFile(const QString &path);
    // saveFileList, its failure returned: for the operations that did their job.
    std::optional<VelmoError> saveFileListWarning() const;

    QString m_dataFolder;
    QString m_seedFolder; // empty: the platform's
    ListEntries m_fileList;
};
