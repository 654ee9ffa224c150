#pragma once
#include "store/QuestionRules.h"
#include "store/VClasses.h"
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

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

// The registry in memory; a position in it is a list index.
extern TFileList FileList;

// The data folder with a trailing separator, or empty when there is none.
extern QString DataFolder;

// ---------------------------------------------------------------------------
// Data folder and first-run seeding

inline constexpr char FileListName[] = "VEdtFLst.vdt";
inline constexpr char ListFileExt[] = ".vqe";

// The folder of the lists shipped with the programs (platform GetSeedFolder) unless
// set otherwise; tests seed from a folder of their own. Empty restores the default.
QString SeedFolder();
void SetSeedFolder(const QString &Folder);

void InitDataFolder();
void CheckDataFolder();
void CopyDefaultData();

// The store's start-up, the first thing both programs do: InitDataFolder, CheckDataFolder.
void StartStore();
// The store's end: releases FileList and DataFolder.
void FinishStore();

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
bool CheckFileFormat(const QString &Path);              // warns and gives false for a foreign or newer file
void WriteFileVersion(const QString &Path);
void UpgradeFile(const QString &Path);
void ReadListInfo(const QString &Path, TListInfo &Info);

// Operations on the list at a list index of FileList.
int GetQuestionCount(int Index);
void ReadQuestion(int Index, int N, TVQuery &Query);
void LoadQuestions(int Index, TVQLst &QLst);
void SaveQuestions(int Index, TVQLst &QLst);
void AddQuestion(int Index, TVQuery &Query);

// The same reads on a file given by its path (the tools use these).
int GetQuestionCountOf(const QString &Path);
void ReadQuestionFrom(const QString &Path, int N, TVQuery &Query);
void LoadQuestionsFrom(const QString &Path, TVQLst &QLst);
// The same, also giving the headers of each picture (BitCount 0 for a question
// without its own picture), as the tools report them.
void ReadQuestionFrom(const QString &Path, int N, TVQuery &Query, TBmpInfo *PictureInfo);
void LoadQuestionsFrom(const QString &Path, TVQLst &QLst, QList<TBmpInfo> *PictureInfos);

// Everything wrong with a list file that any reader of the store would meet: a
// foreign or newer header, a description or index cut short, lengths over the
// limits, every question or picture outside the file or undecodable, index
// entries that share records. Each problem is a Russian message naming the file.
struct TListFileCheck
{
    QStringList Problems;         // the first problems, as many as asked for
    qsizetype ProblemCount = 0;   // all problems found
    bool Sound() const { return ProblemCount == 0; }
};

// Checks a file, reading it once; keeps the texts of the first MaxKept problems.
TListFileCheck CheckListFile(const QString &Path, int MaxKept);
// The same for the bytes of a file already read; Path names the file in the messages.
TListFileCheck CheckListImage(const QString &Path, const QByteArray &Image, int MaxKept);

void SplitAnswers(const QString &S, TStrLst &Answers);
void JoinAnswers(const TStrLst &Answers, QString &S);

// ---------------------------------------------------------------------------
// The list registry and the operations on whole lists

void RefreshFileList(bool PruneEmpty);
void GetListNames(QStringList &Strings);
QString GetListComment(int Index);
void CreateList(const TListInfo &Info);
void DeleteList(int Index);
bool ImportList(const QString &Path);
bool ExportList(int Index, const QString &Path);

void OpenFileList();
void LoadFileList();
void CreateFileList();
void SaveFileList();
void ScanDataFolder();
void RemoveEmptyLists();
bool IsFileListed(const QString &Path);
void AddFileInfo(const QString &Path, const TListInfo &Info);
void DeleteFileInfo(int Index);
int GetFreeFileNumber();
