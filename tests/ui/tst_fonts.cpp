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
    for (const FontStandIn &standIn : fontStandIns())
        QTest::addRow("%s", qPrintable(standIn.family)) << standIn.family << standIn.standIn << standIn.package;
}

void TestFonts::standInIsInstalled()
{
    QFETCH(QString, family);
    QFETCH(QString, standIn);
    QFETCH(QString, package);

    QCOMPARE(installedFamily(family), standIn);
    QCOMPARE(installedFamily(family.toUpper()), standIn);
    for (bool bold : {false, true}) {
        const QFontInfo resolved(pixelFont(family, 11, bold));
        QVERIFY2(resolved.family() == standIn,
                 qPrintable(QStringLiteral("\"%1\" resolves to \"%2\" instead of \"%3\": is the package %4 installed?")
                                .arg(family, resolved.family(), standIn, package)));
        QCOMPARE(resolved.bold(), bold);
    }
}

void TestFonts::unknownFamilyIsKept()
{
    QCOMPARE(installedFamily(QStringLiteral("Liberation Sans")), QStringLiteral("Liberation Sans"));
}

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
