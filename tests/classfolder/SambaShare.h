/*
 * Starts a Samba server and an smbnetfs mount for the tests, each with its own configuration in
 * one temporary folder, and takes both down again when the object is destroyed. The constructor
 * checks what it needs, writes the configuration files, and starts smbd. It then starts smbnetfs
 * and waits until the share's folder appears through the mount. Any step that fails leaves its
 * reason in m_why, so ready() turns false and the test can skip with why(). stopServer() and
 * startServer() can be called in between to take only the server away and bring it back while the
 * mount stays.
 */
#pragma once
// A real Samba share for the tests: smbd on 127.0.0.1 with a configuration of its
// own in a temporary folder, mounted through smbnetfs (FUSE), as a school's file
// server reaches a pupil's computer. Needs root (port 445, mounting) and /dev/fuse;
// why() says what is missing when it cannot start.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>

class SambaShare
{
public:
    SambaShare()
    {
        // Only the first missing requirement is recorded, because the checks form one else-if
        // chain; a machine lacking both root and /dev/fuse reports only root.
        if (::geteuid() != 0)
            m_why = QStringLiteral("needs root for port 445 and for mounting");
        else if (!QFile::exists(QStringLiteral("/dev/fuse")))
            m_why = QStringLiteral("no /dev/fuse here");
        else if (QStandardPaths::findExecutable(QStringLiteral("smbd"), {"/usr/sbin", "/usr/bin"}).isEmpty()
                 || QStandardPaths::findExecutable(QStringLiteral("smbnetfs")).isEmpty())
            m_why = QStringLiteral("smbd or smbnetfs is not installed (Debian packages samba, smbnetfs)");
        if (!m_why.isEmpty())
            return;
        // These folders must exist before smbd and smbnetfs start, since smb.conf and smbnetfs's
        // HOME point into them.
        for (const char *dir : {"run", "lock", "state", "cache", "private", "log", "share", "mnt", "home/.smb"})
            QDir().mkpath(m_dir.filePath(QLatin1String(dir)));
        const QString t = m_dir.path();
        // Every %1 becomes the temporary folder's path, so nothing of the machine's own Samba
        // state is used. smbd listens only on loopback and serves one share, "klass", which guests
        // may write. Files are written as root, and "klass" is the last part of the path mounted()
        // returns.
        write("smb.conf", QStringLiteral("[global]\n workgroup = WORKGROUP\n server role = standalone server\n"
                                         " interfaces = 127.0.0.1\n bind interfaces only = yes\n smb ports = 445\n"
                                         " disable netbios = yes\n pid directory = %1/run\n lock directory = %1/lock\n"
                                         " state directory = %1/state\n cache directory = %1/cache\n"
                                         " private dir = %1/private\n ncalrpc dir = %1/run/ncalrpc\n"
                                         " log file = %1/log/smbd.log\n map to guest = Bad User\n"
                                         " guest account = nobody\n server min protocol = SMB2\n load printers = no\n"
                                         " printing = bsd\n printcap name = /dev/null\n disable spoolss = yes\n"
                                         "[klass]\n path = %1/share\n read only = no\n guest ok = yes\n"
                                         " force user = root\n")
                                  .arg(t));
        // These files go under home/.smb because home becomes smbnetfs's HOME below; they set
        // guest login with an empty password and the one host 127.0.0.1.
        write("home/.smb/smbnetfs.conf", "smb_query_browsers \"false\"\nsmb_timeout 3000\nauth \"guest\" \"\"\n"
                                         "host 127.0.0.1 visible=true\n");
        write("home/.smb/smb.conf", "[global]\n client min protocol = SMB2\n workgroup = WORKGROUP\n");
        write("home/.smb/smbnetfs.auth", "");
        write("home/.smb/smbnetfs.host", "");
        for (const char *name : {"smbnetfs.conf", "smb.conf", "smbnetfs.auth", "smbnetfs.host"})
            QFile::setPermissions(m_dir.filePath(QStringLiteral("home/.smb/") + QLatin1String(name)),
                                  QFile::ReadOwner | QFile::WriteOwner);
        // Another server on the port would answer in place of ours.
        if (portOpen()) {
            m_why = QStringLiteral("port 445 of 127.0.0.1 is taken by another server");
            return;
        }
        // startServer() sets m_why itself when it fails, so returning here keeps its reason.
        if (!startServer())
            return;
        // HOME is replaced only for smbnetfs, so it reads the configuration written above and not
        // the user's.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_dir.filePath(QStringLiteral("home")));
        m_netfs.setProcessEnvironment(env);
        m_netfs.setWorkingDirectory(m_dir.filePath(QStringLiteral("home")));
        m_netfs.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // "-f" keeps smbnetfs in the foreground, so the QProcess stays attached to the running
        // mount and terminate() in the destructor ends it.
        m_netfs.start(QStringLiteral("smbnetfs"), {m_dir.filePath(QStringLiteral("mnt")), QStringLiteral("-f")});
        if (!m_netfs.waitForStarted() || !waitFor([&] { return QDir(mounted()).exists(); }, 15000))
            m_why = QStringLiteral("smbnetfs did not mount the share");
    }

    ~SambaShare()
    {
        // The mount is detached lazily first, so an open file under it cannot block the unmount.
        // smbnetfs is then given 5 seconds before it is killed. smbd goes last, and the temporary
        // folder is removed only after this body, when m_dir is destroyed.
        if (m_netfs.state() != QProcess::NotRunning) {
            ::umount2(QFile::encodeName(m_dir.filePath(QStringLiteral("mnt"))).constData(), MNT_DETACH);
            m_netfs.terminate();
            if (!m_netfs.waitForFinished(5000))
                m_netfs.kill();
        }
        stopServer();
    }

    // Empty m_why is the one sign of success; nothing clears it once set.
    bool ready() const { return m_why.isEmpty(); }
    const QString &why() const { return m_why; }
    // The share as the programs see it, through the mount.
    QString mounted() const { return m_dir.filePath(QStringLiteral("mnt/127.0.0.1/klass")); }
    // The share's folder on the server's own disk.
    QString onServer() const { return m_dir.filePath(QStringLiteral("share")); }

    // Stops the server, as a school's server goes down; the mount stays.
    void stopServer()
    {
        // Returning early makes a second call harmless, as when a test has stopped the server and
        // the destructor calls this again.
        if (m_smbd.state() == QProcess::NotRunning)
            return;
        m_smbd.terminate();
        // smbd gets 10 seconds to end on its own before it is killed.
        if (!m_smbd.waitForFinished(10000))
            m_smbd.kill();
        // smbd's children, which serve the connections already open, end with it.
        waitFor([] { return !portOpen(); }, 10000);
    }

    // The same QProcess and configuration are reused, so this restarts the server a test stopped
    // with stopServer(). Success does not clear an earlier m_why.
    bool startServer()
    {
        m_smbd.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // smbd's stdout goes to log/smbd.out, while its stderr shows in the test's output.
        m_smbd.setStandardOutputFile(m_dir.filePath(QStringLiteral("log/smbd.out")));
        m_smbd.start(QStandardPaths::findExecutable(QStringLiteral("smbd"), {"/usr/sbin", "/usr/bin"}),
                     {QStringLiteral("--foreground"), QStringLiteral("-s"),
                      m_dir.filePath(QStringLiteral("smb.conf"))});
        // A started process may not be listening yet; only a successful connection to port 445
        // within 15 seconds counts as started.
        if (!m_smbd.waitForStarted() || !waitFor([] { return portOpen(); }, 15000)) {
            m_why = QStringLiteral("smbd did not start on 127.0.0.1:445 (is the port taken?)");
            return false;
        }
        return true;
    }

    // Polls the condition every 50 ms, blocking the caller, until it holds or more than ms
    // milliseconds have passed. With ms = 15000 that is about 300 tries. The condition is checked
    // before each sleep, so an already-true condition returns at once.
    template <typename Condition>
    static bool waitFor(Condition condition, int ms)
    {
        QElapsedTimer timer;
        timer.start();
        while (!condition()) {
            if (timer.elapsed() > ms)
                return false;
            QThread::msleep(50);
        }
        return true;
    }

private:
    static bool portOpen()
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(445);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool open = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
        ::close(fd);
        return open;
    }
    // Failure to open the file is silent; a missing configuration only shows later, when a program
    // fails to start.
    void write(const char *name, const QString &text)
    {
        QFile file(m_dir.filePath(QLatin1String(name)));
        if (file.open(QIODevice::WriteOnly))
            file.write(text.toUtf8());
    }

    // Declared first so it is destroyed last, after both processes are stopped, and the folders
    // are removed only when nothing runs in them.
    QTemporaryDir m_dir;
    QProcess m_smbd;
    QProcess m_netfs;
    QString m_why;
};
