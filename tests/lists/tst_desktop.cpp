// The desktop entries and the metainfo pass the freedesktop validators; the
// install and the Debian package hold everything a desktop user needs.
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString DesktopDir = QStringLiteral(VELMO_DESKTOP_DIR);
const QString BinaryDir = QStringLiteral(VELMO_BINARY_DIR);
constexpr int ProcessTimeoutMs = 120000;

struct TRun
{
    int ExitCode = -1;
    QString Output;
};

TRun Run(const QString &program, const QStringList &args)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    process.waitForFinished(ProcessTimeoutMs);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAll())};
}

QString FindTool(const QString &name)
{
    return QStandardPaths::findExecutable(name);
}

// Every file a desktop user relies on, relative to the install prefix.
const QStringList InstalledFiles = {
    QStringLiteral("bin/velmo"),
    QStringLiteral("bin/veditor"),
    QStringLiteral("share/velmo/VEditor Data/VEdtFLst.vdt"),
    QStringLiteral("share/velmo/VEditor Data/01-slozhenie.vqe"),
    QStringLiteral("share/applications/ru.kestrovik.Velmo.desktop"),
    QStringLiteral("share/applications/ru.kestrovik.VEditor.desktop"),
    QStringLiteral("share/metainfo/ru.kestrovik.Velmo.metainfo.xml"),
    QStringLiteral("share/icons/hicolor/16x16/apps/velmo.png"),
    QStringLiteral("share/icons/hicolor/48x48/apps/velmo.png"),
    QStringLiteral("share/icons/hicolor/256x256/apps/velmo.png"),
    QStringLiteral("share/icons/hicolor/48x48/apps/veditor.png"),
    QStringLiteral("share/icons/hicolor/256x256/apps/veditor.png"),
};

} // namespace

class TestDesktop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void desktopEntriesValidate();
    void metainfoValidates();
    void installPutsEverythingInPlace();
    void debianPackageHoldsTheProgramsAndDependsOnQt();
};

void TestDesktop::desktopEntriesValidate()
{
    const QString validator = FindTool(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty())
        QSKIP("desktop-file-validate is not installed");
    const QStringList entries = QDir(DesktopDir).entryList({QStringLiteral("*.desktop")}, QDir::Files);
    QCOMPARE(entries.size(), 2);
    for (const QString &entry : entries) {
        const TRun run = Run(validator, {QDir(DesktopDir).filePath(entry)});
        QVERIFY2(run.ExitCode == 0 && run.Output.trimmed().isEmpty(), qPrintable(entry + QLatin1Char('\n') + run.Output));
    }
}

void TestDesktop::metainfoValidates()
{
    const QString validator = FindTool(QStringLiteral("appstreamcli"));
    if (validator.isEmpty())
        QSKIP("appstreamcli is not installed");
    const TRun run = Run(validator, {QStringLiteral("validate"), QStringLiteral("--no-net"),
                                     QDir(DesktopDir).filePath(QStringLiteral("ru.kestrovik.Velmo.metainfo.xml"))});
    QVERIFY2(run.ExitCode == 0, qPrintable(run.Output));
}

void TestDesktop::installPutsEverythingInPlace()
{
    QTemporaryDir prefix;
    const TRun run = Run(QStringLiteral(VELMO_CMAKE_COMMAND),
                         {QStringLiteral("--install"), BinaryDir, QStringLiteral("--prefix"), prefix.path()});
    QVERIFY2(run.ExitCode == 0, qPrintable(run.Output));
    for (const QString &file : InstalledFiles)
        QVERIFY2(QFileInfo::exists(QDir(prefix.path()).filePath(file)), qPrintable(file));
    QVERIFY(QFileInfo(QDir(prefix.path()).filePath(QStringLiteral("bin/velmo"))).isExecutable());
}

void TestDesktop::debianPackageHoldsTheProgramsAndDependsOnQt()
{
    const QString dpkgDeb = FindTool(QStringLiteral("dpkg-deb"));
    if (dpkgDeb.isEmpty())
        QSKIP("dpkg-deb is not installed");
    QTemporaryDir out;
    const TRun pack = Run(QStringLiteral(VELMO_CPACK_COMMAND),
                          {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                           QDir(BinaryDir).filePath(QStringLiteral("CPackConfig.cmake")), QStringLiteral("-B"), out.path()});
    QVERIFY2(pack.ExitCode == 0, qPrintable(pack.Output));
    const QStringList packages = QDir(out.path()).entryList({QStringLiteral("velmo_*.deb")}, QDir::Files);
    QCOMPARE(packages.size(), 1);
    const QString package = QDir(out.path()).filePath(packages.first());

    const TRun contents = Run(dpkgDeb, {QStringLiteral("-c"), package});
    QCOMPARE(contents.ExitCode, 0);
    for (const QString &file : InstalledFiles)
        QVERIFY2(contents.Output.contains(QStringLiteral("./usr/") + file), qPrintable(file));

    const TRun depends = Run(dpkgDeb, {QStringLiteral("-f"), package, QStringLiteral("Depends")});
    for (const char *dependency : {"libqt6widgets6", "libqt6gui6", "libqt6core6", "qt6-qpa-plugins", "qt6-translations-l10n", "fonts-liberation"})
        QVERIFY2(depends.Output.contains(QLatin1String(dependency)), dependency);
}

QTEST_GUILESS_MAIN(TestDesktop)
#include "tst_desktop.moc"
