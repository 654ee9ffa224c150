#pragma once
#include <QObject>
#include <QString>

class QSocketNotifier;

// A program that runs once per user can be asked by a second start to show its
// window. The running copy listens on a socket beside its single-instance mutex (in
// the user's runtime folder, so only the same user reaches it); the second start
// knocks on it and goes.
class TShowRequests : public QObject
{
    Q_OBJECT
public:
    // Listens for the copy that holds the mutex MutexName; without a usable runtime
    // folder nobody can ask, and nothing else fails.
    TShowRequests(const QString &MutexName, QObject *Parent);
    ~TShowRequests() override;

Q_SIGNALS:
    void ShowRequested();

private:
    void Accept();

    int FSocket = -1;
    QString FPath;
    QSocketNotifier *FNotifier = nullptr;
};

// Asks the running copy that holds the mutex MutexName to show its window. Gives
// whether the request was delivered; it waits for nobody.
bool AskRunningCopyToShow(const QString &MutexName);
