#pragma once
#include <QObject>
#include <QString>

class QSocketNotifier;

// A program that runs once per user can be asked by a second start to show its
// window. The running copy listens on a socket beside its single-instance mutex (in
// the user's runtime folder, so only the same user reaches it); the second start
// knocks on it and goes.
class ShowRequests : public QObject
{
    Q_OBJECT
public:
    // Listens for the copy that holds the mutex mutexName; without a usable runtime
    // folder nobody can ask, and nothing else fails.
    ShowRequests(const QString &mutexName, QObject *parent);
    ~ShowRequests() override;

Q_SIGNALS:
    void ShowRequested();

private:
    void accept();

    int m_socket = -1;
    QString m_path;
    QSocketNotifier *m_notifier = nullptr;
};

// Asks the running copy that holds the mutex mutexName to show its window. Gives
// whether the request was delivered; it waits for nobody.
bool askRunningCopyToShow(const QString &mutexName);
