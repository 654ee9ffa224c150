#include "platform/Fonts.h"

const QList<FontStandIn> &fontStandIns()
{
#ifdef Q_OS_WIN
    // Windows has the faces themselves.
    static const QList<FontStandIn> StandIns = {
        {QStringLiteral("Times New Roman"), QStringLiteral("Times New Roman"), QString()},
        {QStringLiteral("Arial"), QStringLiteral("Arial"), QString()},
        {QStringLiteral("Verdana"), QStringLiteral("Verdana"), QString()},
        {QStringLiteral("Tahoma"), QStringLiteral("Tahoma"), QString()},
    };
#else
    // Liberation Serif and Sans share the metrics of Times New Roman and Arial, so the
    // scene wraps as it does on Windows; DejaVu Sans is drawn after Verdana's wide
    // proportions. Tahoma, narrower than Verdana, is closest to Liberation Sans.
    static const QList<FontStandIn> StandIns = {
        {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"), QStringLiteral("fonts-liberation")},
        {QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("fonts-liberation")},
        {QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"), QStringLiteral("fonts-dejavu-core")},
        {QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"), QStringLiteral("fonts-liberation")},
    };
#endif
    return StandIns;
}

QString installedFamily(const QString &family)
{
    for (const FontStandIn &standIn : fontStandIns())
        if (standIn.family.compare(family, Qt::CaseInsensitive) == 0)
            return standIn.standIn;
    return family;
}
