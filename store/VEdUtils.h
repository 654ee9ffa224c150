#pragma once
#include "store/QuestionRules.h"
#include "store/VClasses.h"
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct TBmpInfo;

// ---------------------------------------------------------------------------
// List descriptions and the registry in memory

// A list's name and comment; its byte image is the 302-byte description block
// of a list file (length byte + 50 characters, length byte + 250 characters).
struct TListInfo
{
    QString Name;
    QString Comment;
};

inline constexpr int ListInfoSize = 302;
QByteArray ListInfoToBytes(const TListInfo &Info);     // texts cut to 50 and 250 bytes
TListInfo ListInfoFromBytes(QByteArrayView Bytes302);  // lengths over the limits are clamped

// One registered list: the full path of its file and its description.
struct TEdtFileInfo
{
    QString FileName;
    TListInfo Info;
};

using TFileList = QList<TEdtFileInfo>;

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
QByteArray FileHeader();

QByteArray ReadFileHeader(const QString &Path);          // 24 bytes, zeros for a short file
void CheckFileFormat(const QString &Path);              // throws ForeignListFile or NewerListFile
void WriteFileVersion(const QString &Path);
void UpgradeFile(const QString &Path);
void ReadListInfo(const QString &Path, TListInfo &Info);

// The reads of a list file given by its path (the store and the tools use these).
int GetQuestionCountOf(const QString &Path);
void ReadQuestionFrom(const QString &Path, int N, TVQuery &Query);
void LoadQuestionsFrom(const QString &Path, QList<TVQuery> &Queries);
// The same, also giving the headers of each picture (BitCount 0 for a question
// without its own picture), as the tools report them.
void ReadQuestionFrom(const QString &Path, int N, TVQuery &Query, TBmpInfo *PictureInfo);
void LoadQuestionsFrom(const QString &Path, QList<TVQuery> &Queries, QList<TBmpInfo> *PictureInfos);

// Everything wrong with a list file that any reader of the store would meet: a
// foreign or newer header, a description or index cut short, lengths over the
// limits, every question or picture outside the file or undecodable, index
// entries that share records. Each problem is the error a reader would meet,
// naming the file.
struct TListFileCheck
{
    QList<EVelmoError> Problems;  // the first problems, as many as asked for
    qsizetype ProblemCount = 0;   // all problems found
    bool Sound() const { return ProblemCount == 0; }
};

// Checks a file, reading it once; keeps the texts of the first MaxKept problems.
// Image, when given, gets the bytes read, so that a caller can go on without reading again.
TListFileCheck CheckListFile(const QString &Path, int MaxKept, QByteArray *Image = nullptr);
// The same for the bytes of a file already read; Path names the file in the messages.
TListFileCheck CheckListImage(const QString &Path, const QByteArray &Image, int MaxKept);

void SplitAnswers(const QString &S, TStrLst &Answers);
void JoinAnswers(const TStrLst &Answers, QString &S);

// ---------------------------------------------------------------------------
// The list store: a data folder, its registry and the operations on its lists

// One data folder and its registry. Every failure is an EVelmoError with a
// Russian message, for the program to show; the store itself shows nothing.
// A position in FileList is the list index that the list operations take.
// An operation that changes the registry and did its job, but could not write
// the registry file, returns that warning (kind RegistryNotSaved): the change
// stands in memory, only the registry file does not tell it yet.
class TListStore
{
public:
    // A store on Folder (a separator is added when missing); without a folder,
    // none until InitDataFolder finds the user's.
    explicit TListStore(const QString &Folder = QString());

    // The data folder with a trailing separator, or empty when there is none.
    const QString &DataFolder() const { return FDataFolder; }
    // The registry in memory, in registry order.
    const TFileList &FileList() const { return FFileList; }
    // The registry entry at a list index; a bad index is an error of the caller.
    const TEdtFileInfo &ListEntry(int Index) const;

    // Data folder and first-run seeding. StartStore, the first thing both
    // programs do, is InitDataFolder and CheckDataFolder.
    void InitDataFolder();
    void CheckDataFolder();
    void CopyDefaultData();
    void StartStore();
    // The folder of the lists shipped with the programs, which a new data folder is
    // seeded from: the platform's GetSeedFolder unless set otherwise (tests seed
    // from a folder of their own). Empty restores the platform's.
    QString SeedFolder() const;
    void SetSeedFolder(const QString &Folder);

    // Brings the registry up to date with the folder. Returns the warnings that
    // left a list out, or the registry file unsaved, in the order they arose; the
    // refresh goes on after each. An unreadable registry file throws.
    [[nodiscard]] QList<EVelmoError> RefreshFileList(bool PruneEmpty);
    void GetListNames(QStringList &Strings) const;
    // The other lists whose names a reader would take for the name of the list at
    // Index: equal but for letter case and spaces at the ends or doubled.
    QList<int> ListsNamedAlike(int Index) const;
    QString GetListComment(int Index) const;
    // These three return the registry file's warning, when it was not saved.
    std::optional<EVelmoError> CreateList(const TListInfo &Info);
    std::optional<EVelmoError> DeleteList(int Index);
    // Copies the file in and registers it. A refused file throws its warning; a
    // failed copy throws ImportFailed and leaves nothing behind.
    std::optional<EVelmoError> ImportList(const QString &Path);
    // Copies the list to Path. A refused target throws its warning; a failed copy
    // throws ExportFailed.
    void ExportList(int Index, const QString &Path) const;

    // The questions of the list at a list index.
    int GetQuestionCount(int Index) const;
    void ReadQuestion(int Index, int N, TVQuery &Query) const;
    void LoadQuestions(int Index, QList<TVQuery> &Queries) const;
    void SaveQuestions(int Index, const QList<TVQuery> &Queries) const;
    void AddQuestion(int Index, const TVQuery &Query) const;
    // Gives the list at a list index a new name and comment (cut to 50 and 250
    // characters): the description block of its file is replaced, every other
    // byte stays, and the registry in memory follows. The registry file names
    // only files, so it does not change. A failure leaves file and registry as
    // they were.
    void ChangeListInfo(int Index, const TListInfo &Info);

    // The steps of a refresh and of the list operations. Those that read lists
    // return their warnings; CreateFileList and SaveFileList throw RegistryNotSaved.
    QList<EVelmoError> OpenFileList();
    QList<EVelmoError> LoadFileList();
    void CreateFileList();
    void SaveFileList() const;
    QList<EVelmoError> ScanDataFolder();
    void RemoveEmptyLists();
    bool IsFileListed(const QString &Path) const;
    void AddFileInfo(const QString &Path, const TListInfo &Info);
    void DeleteFileInfo(int Index);
    int GetFreeFileNumber() const;

private:
    QString RegistryFile() const;
    QString NumberedListPath(int n) const;
    bool LiesInDataFolder(const QString &Path) const;
    bool RegistryHolds(const QByteArray &Bytes) const;
    std::optional<EVelmoError> ScanListFile(const QString &Path);
    // SaveFileList, its failure returned: for the operations that did their job.
    std::optional<EVelmoError> saveFileListWarning() const;

    QString FDataFolder;
    QString FSeedFolder; // empty: the platform's
    TFileList FFileList;
};
