// Every face the windows and the scene name must resolve to its fixed stand-in. A
// missing font package shows up here by name, not as a caption one pixel too short.
#include "platform/Fonts.h"
#include "ui/Fonts.h"

#include <QFontInfo>
#include <QtTest>

class TestFonts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void standInIsInstalled_data();
    void standInIsInstalled();
    void unknownFamilyIsKept();
};

void TestFonts::standInIsInstalled_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("standIn");
    QTest::addColumn<QString>("package");
    for (const TFontStandIn &StandIn : FontStandIns())
        QTest::addRow("%s", qPrintable(StandIn.Family)) << StandIn.Family << StandIn.StandIn << StandIn.Package;
}

void TestFonts::standInIsInstalled()
{
    QFETCH(QString, family);
    QFETCH(QString, standIn);
    QFETCH(QString, package);

    QCOMPARE(InstalledFamily(family), standIn);
    QCOMPARE(InstalledFamily(family.toUpper()), standIn);
    for (bool bold : {false, true}) {
        const QFontInfo Resolved(PixelFont(family, 11, bold));
        QVERIFY2(Resolved.family() == standIn,
                 qPrintable(QStringLiteral("\"%1\" resolves to \"%2\" instead of \"%3\": is the package %4 installed?")
                                .arg(family, Resolved.family(), standIn, package)));
        QCOMPARE(Resolved.bold(), bold);
    }
}

void TestFonts::unknownFamilyIsKept()
{
    QCOMPARE(InstalledFamily(QStringLiteral("Liberation Sans")), QStringLiteral("Liberation Sans"));
}

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
