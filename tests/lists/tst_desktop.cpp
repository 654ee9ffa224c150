// The desktop entries and the metainfo pass the freedesktop validators; the
// manual pages format without a warning; the install and the Debian package
// hold everything a desktop user needs, and lintian finds nothing to report.
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

const QString DesktopDir = QStringLiteral(VELMO_DESKTOP_DIR);
const QString DocsDir = QStringLiteral(VELMO_DOCS_DIR);
const QString BinaryDir = QStringLiteral(VELMO_BINARY_DIR);
const QString ManualDir = BinaryDir + QStringLiteral("/desktop/man");
const QString ProjectVersion = QStringLiteral(VELMO_VERSION);
constexpr int ProcessTimeoutMs = 120000;
// What a package manager shows of a line without cutting or wrapping it.
constexpr int MaxControlLineLength = 80;

struct Run
{
    int exitCode = -1;
    QString output;
};

Run runTool(const QString &program, const QStringList &args)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    process.waitForFinished(ProcessTimeoutMs);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAll())};
}

// Standard error alone: what a checker prints about its input, not the input
// it formats.
QString errorsOf(const QString &program, const QStringList &args)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("MANROFFSEQ"), QString());
    process.setProcessEnvironment(env);
    process.start(program, args);
    if (!process.waitForFinished(ProcessTimeoutMs))
        return QStringLiteral("did not finish");
    return QString::fromUtf8(process.readAllStandardError());
}

QString findTool(const QString &name)
{
    return QStandardPaths::findExecutable(name);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QStringList ManualPages = {QStringLiteral("velmo"), QStringLiteral("veditor"), QStringLiteral("vqetool")};
const QStringList ManualLanguages = {QString(), QStringLiteral("ru")}; // English in man1, Russian in ru/man1

QString manualPath(const QString &language, const QString &page)
{
    return (language.isEmpty() ? QString() : language + QLatin1Char('/')) + QStringLiteral("man1/") + page
        + QStringLiteral(".1.gz");
}

// The page as a reader sees its words: font changes dropped, "\-" as "-".
QString manualSourceText(const QString &language, const QString &page)
{
    const QString source = DesktopDir + QStringLiteral("/man/") + (language.isEmpty() ? QString() : language + QLatin1Char('/'))
        + page + QStringLiteral(".1");
    QString text = QString::fromUtf8(readFile(source));
    text.remove(QRegularExpression(QStringLiteral(R"(\\f[BIRP])")));
    text.replace(QStringLiteral("\\-"), QStringLiteral("-"));
    return text;
}

// Builds the Debian package into out; gives its path, or empty when cpack failed.
QString buildPackage(const QTemporaryDir &out)
{
    const Run pack = runTool(QStringLiteral(VELMO_CPACK_COMMAND),
                          {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                           QDir(BinaryDir).filePath(QStringLiteral("CPackConfig.cmake")), QStringLiteral("-B"), out.path()});
    if (pack.exitCode != 0) {
        qWarning().noquote() << pack.output;
        return QString();
    }
    const QStringList packages = QDir(out.path()).entryList({QStringLiteral("velmo_*.deb")}, QDir::Files);
    return packages.size() == 1 ? QDir(out.path()).filePath(packages.first()) : QString();
}

// Every file a desktop user relies on, relative to the install prefix.
const QStringList InstalledFiles = {
    QStringLiteral("bin/velmo"),
    QStringLiteral("bin/veditor"),
    QStringLiteral("bin/vqetool"),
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
    QStringLiteral("share/man/man1/velmo.1.gz"),
    QStringLiteral("share/man/man1/veditor.1.gz"),
    QStringLiteral("share/man/man1/vqetool.1.gz"),
    QStringLiteral("share/man/ru/man1/velmo.1.gz"),
    QStringLiteral("share/man/ru/man1/veditor.1.gz"),
    QStringLiteral("share/man/ru/man1/vqetool.1.gz"),
    QStringLiteral("share/doc/velmo/copyright"),
    QStringLiteral("share/doc/velmo/changelog.gz"),
};

} // namespace

class TestDesktop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void desktopEntriesValidate();
    void metainfoValidates();
    void metainfoShowsTheReadmeScreenshotsAndThisRelease();
    void manualPagesFormatWithoutWarnings_data();
    void manualPagesFormatWithoutWarnings();
    void vqetoolPagesDescribeEveryCommandAndOption_data();
    void vqetoolPagesDescribeEveryCommandAndOption();
    void compressedDocumentsAreReproducible_data();
    void compressedDocumentsAreReproducible();
    void installPutsEverythingInPlace();
    void debianPackageHoldsTheProgramsAndDependsOnQt();
    void debianPackageFieldsReadWellInAPackageManager();
    void debianPackagePassesLintian();

private:
    // The package, built once for the tests that read it.
    QString makePackage();
    QTemporaryDir m_packageDir;
    QString m_package;
};

QString TestDesktop::makePackage()
{
    if (m_package.isEmpty())
        m_package = buildPackage(m_packageDir);
    return m_package;
}

void TestDesktop::desktopEntriesValidate()
{
    const QString validator = findTool(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty())
        QSKIP("desktop-file-validate is not installed");
    const QStringList entries = QDir(DesktopDir).entryList({QStringLiteral("*.desktop")}, QDir::Files);
    QCOMPARE(entries.size(), 2);
    for (const QString &entry : entries) {
        const Run run = runTool(validator, {QDir(DesktopDir).filePath(entry)});
        QVERIFY2(run.exitCode == 0 && run.output.trimmed().isEmpty(), qPrintable(entry + QLatin1Char('\n') + run.output));
    }
}

// --no-net: the screenshots and the homepage are checked for form only; the
// validator would otherwise download them, and the test runs offline. Any
// warning makes the validator's exit status non-zero.
void TestDesktop::metainfoValidates()
{
    const QString validator = findTool(QStringLiteral("appstreamcli"));
    if (validator.isEmpty())
        QSKIP("appstreamcli is not installed");
    const Run run = runTool(validator, {QStringLiteral("validate"), QStringLiteral("--no-net"),
                                     QDir(DesktopDir).filePath(QStringLiteral("ru.kestrovik.Velmo.metainfo.xml"))});
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
}

// Software centres show what the metainfo names: the README's two screenshots,
// the version this tree builds as the newest release, and a content rating.
void TestDesktop::metainfoShowsTheReadmeScreenshotsAndThisRelease()
{
    QXmlStreamReader xml(readFile(QDir(DesktopDir).filePath(QStringLiteral("ru.kestrovik.Velmo.metainfo.xml"))));
    QStringList screenshots;
    QStringList releases;
    QString rating;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("image"))
            screenshots << xml.readElementText();
        else if (xml.name() == QLatin1String("release"))
            releases << xml.attributes().value(QLatin1String("version")).toString();
        else if (xml.name() == QLatin1String("content_rating"))
            rating = xml.attributes().value(QLatin1String("type")).toString();
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));

    const QString readme = QString::fromUtf8(readFile(DocsDir + QStringLiteral("/../README.md")));
    QCOMPARE(screenshots.size(), 2);
    for (const QString &url : screenshots) {
        QVERIFY2(url.startsWith(QLatin1String("https://")), qPrintable(url));
        const QString picture = url.section(QLatin1Char('/'), -1);
        QVERIFY2(QFileInfo::exists(QDir(DocsDir).filePath(picture)), qPrintable(picture));
        QVERIFY2(readme.contains(QStringLiteral("(docs/") + picture + QLatin1Char(')')), qPrintable(picture));
    }
    QVERIFY(!releases.isEmpty());
    QCOMPARE(releases.first(), ProjectVersion);
    QCOMPARE(rating, QStringLiteral("oars-1.1"));
}

void TestDesktop::manualPagesFormatWithoutWarnings_data()
{
    QTest::addColumn<QString>("page");
    for (const QString &language : ManualLanguages)
        for (const QString &page : ManualPages)
            QTest::addRow("%s", qPrintable(manualPath(language, page))) << manualPath(language, page);
}

// As lintian formats a page (UTF-8, every groff warning on), from the
// compressed file that is installed.
void TestDesktop::manualPagesFormatWithoutWarnings()
{
    QFETCH(QString, page);
    const QString man = findTool(QStringLiteral("man"));
    if (man.isEmpty())
        QSKIP("man is not installed");
    const QString path = QDir(ManualDir).filePath(page);
    QVERIFY2(QFileInfo::exists(path), qPrintable(path));
    const QString warnings = errorsOf(man, {QStringLiteral("--warnings=w"), QStringLiteral("-E"), QStringLiteral("UTF-8"),
                                            QStringLiteral("-l"), QStringLiteral("-Tutf8"), QStringLiteral("-Z"), path});
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings));
}

void TestDesktop::vqetoolPagesDescribeEveryCommandAndOption_data()
{
    QTest::addColumn<QString>("language");
    QTest::addRow("English") << QString();
    QTest::addRow("Russian") << QStringLiteral("ru");
}

// The tool's own usage names its commands and options; each page has a
// paragraph for every one of them.
void TestDesktop::vqetoolPagesDescribeEveryCommandAndOption()
{
    QFETCH(QString, language);
    const Run usage = runTool(QDir(BinaryDir).filePath(QStringLiteral("vqetool")), {});
    QCOMPARE(usage.exitCode, 2);
    QStringList words;
    for (const QString &pattern : {QStringLiteral(R"(\bvqetool ([a-z]+)\b)"), QStringLiteral(R"((--[a-z][a-z-]*))")}) {
        QRegularExpressionMatchIterator it = QRegularExpression(pattern).globalMatch(usage.output);
        while (it.hasNext())
            words << it.next().captured(1);
    }
    words.removeDuplicates();
    QVERIFY2(words.contains(QStringLiteral("build")) && words.contains(QStringLiteral("--out")), qPrintable(usage.output));

    const QString page = manualSourceText(language, QStringLiteral("vqetool"));
    for (const QString &word : words) {
        // In a paragraph tag: the line after a ".TP".
        const QRegularExpression tag(
            QStringLiteral(R"(\.TP\n[^\n]*(?<![\w-])%1(?![\w-]))").arg(QRegularExpression::escape(word)));
        QVERIFY2(page.contains(tag), qPrintable(word));
    }
}

void TestDesktop::compressedDocumentsAreReproducible_data()
{
    QTest::addColumn<QString>("path");
    for (const QString &language : ManualLanguages)
        for (const QString &page : ManualPages)
            QTest::addRow("%s", qPrintable(manualPath(language, page))) << QDir(ManualDir).filePath(manualPath(language, page));
    QTest::addRow("changelog.gz") << BinaryDir + QStringLiteral("/desktop/changelog.gz");
}

// gzip -9n: no file name, no time stamp, the best compression flag (RFC 1952
// header: flags at byte 3, time at 4..7, extra flags at 8).
void TestDesktop::compressedDocumentsAreReproducible()
{
    QFETCH(QString, path);
    const QByteArray gz = readFile(path);
    QVERIFY2(gz.size() > 10 && gz.startsWith("\x1f\x8b\x08"), qPrintable(path));
    constexpr char FileNameFlag = 0x08;
    QCOMPARE(gz[3] & FileNameFlag, 0);
    QCOMPARE(gz.mid(4, 4), QByteArray(4, '\0'));
    constexpr char BestCompression = 2;
    QCOMPARE(gz[8], BestCompression);
}

void TestDesktop::installPutsEverythingInPlace()
{
    QTemporaryDir prefix;
    const Run run = runTool(QStringLiteral(VELMO_CMAKE_COMMAND),
                         {QStringLiteral("--install"), BinaryDir, QStringLiteral("--prefix"), prefix.path()});
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    for (const QString &file : InstalledFiles)
        QVERIFY2(QFileInfo::exists(QDir(prefix.path()).filePath(file)), qPrintable(file));
    QVERIFY(QFileInfo(QDir(prefix.path()).filePath(QStringLiteral("bin/velmo"))).isExecutable());
}

void TestDesktop::debianPackageHoldsTheProgramsAndDependsOnQt()
{
    const QString dpkgDeb = findTool(QStringLiteral("dpkg-deb"));
    if (dpkgDeb.isEmpty())
        QSKIP("dpkg-deb is not installed");
    const QString package = makePackage();
    QVERIFY(!package.isEmpty());

    const Run contents = runTool(dpkgDeb, {QStringLiteral("-c"), package});
    QCOMPARE(contents.exitCode, 0);
    for (const QString &file : InstalledFiles)
        QVERIFY2(contents.output.contains(QStringLiteral("./usr/") + file), qPrintable(file));

    const Run depends = runTool(dpkgDeb, {QStringLiteral("-f"), package, QStringLiteral("Depends")});
    for (const char *dependency : {"libqt6widgets6", "libqt6gui6", "libqt6core6", "libqt6printsupport6", "qt6-qpa-plugins",
                                   "qt6-translations-l10n", "fonts-liberation", "fonts-dejavu-core", "libqt6texttospeech6",
                                   "qt6-speech-speechd-plugin"})
        QVERIFY2(depends.output.contains(QLatin1String(dependency)), dependency);
    // The speech engine that reads questions aloud comes with the package unless refused.
    const Run recommends = runTool(dpkgDeb, {QStringLiteral("-f"), package, QStringLiteral("Recommends")});
    for (const char *recommended : {"speech-dispatcher", "speech-dispatcher-espeak-ng"})
        QVERIFY2(recommends.output.contains(QLatin1String(recommended)), recommended);
}

// A maintainer who can be written to; a summary and description lines that a
// package manager shows whole.
void TestDesktop::debianPackageFieldsReadWellInAPackageManager()
{
    const QString dpkgDeb = findTool(QStringLiteral("dpkg-deb"));
    if (dpkgDeb.isEmpty())
        QSKIP("dpkg-deb is not installed");
    const QString package = makePackage();
    QVERIFY(!package.isEmpty());

    const QString maintainer = runTool(dpkgDeb, {QStringLiteral("-f"), package, QStringLiteral("Maintainer")}).output.trimmed();
    QVERIFY2(QRegularExpression(QStringLiteral(R"(^\S.* <[^\s@<>]+@[^\s@<>]+\.[a-z]+>$)")).match(maintainer).hasMatch(),
             qPrintable(maintainer));

    const QStringList description =
        runTool(dpkgDeb, {QStringLiteral("-f"), package, QStringLiteral("Description")}).output.trimmed().split(QLatin1Char('\n'));
    QVERIFY(description.size() > 2);
    QVERIFY2(description.first().size() < MaxControlLineLength, qPrintable(description.first()));
    for (const QString &line : description.mid(1))
        QVERIFY2(line.startsWith(QLatin1Char(' ')) && line.size() <= MaxControlLineLength, qPrintable(line));
}

// Errors and warnings both fail: a warning that has to stay would go into a
// lintian override shipped with the package, its reason written beside it.
void TestDesktop::debianPackagePassesLintian()
{
    const QString lintian = findTool(QStringLiteral("lintian"));
    if (lintian.isEmpty())
        QSKIP("lintian is not installed (apt-get install lintian)");
    const QString package = makePackage();
    QVERIFY(!package.isEmpty());
    const Run run = runTool(lintian, {QStringLiteral("--fail-on"), QStringLiteral("error,warning"), QStringLiteral("--info"),
                                   QStringLiteral("--display-level"), QStringLiteral(">=warning"), package});
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    QVERIFY2(!run.output.contains(QRegularExpression(QStringLiteral("^[EW]: "), QRegularExpression::MultilineOption)),
             qPrintable(run.output));
}

QTEST_GUILESS_MAIN(TestDesktop)
#include "tst_desktop.moc"
