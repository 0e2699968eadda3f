#include "style/palette.h"

#include "relative_luminance.h"

#include <QSet>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(Ink)
Q_DECLARE_METATYPE(Palette::Look)

namespace {

double contrast(const QColor &a, const QColor &b)
{
    const double lighter = std::max(relativeLuminance(a), relativeLuminance(b));
    const double darker = std::min(relativeLuminance(a), relativeLuminance(b));
    return (lighter + 0.05) / (darker + 0.05);
}

// `colour` with its opacity laid over the opaque `ground`, as it is painted.
QColor over(const QColor &colour, const QColor &ground)
{
    const double alpha = colour.alphaF();
    return QColor::fromRgbF(float(colour.redF() * alpha + ground.redF() * (1 - alpha)),
                            float(colour.greenF() * alpha + ground.greenF() * (1 - alpha)),
                            float(colour.blueF() * alpha + ground.blueF() * (1 - alpha)));
}

// Text needs 4.5:1; large text (at least 18.66 px bold or 24 px), icons and focus rings 3:1.
constexpr double kText = 4.5;
constexpr double kNonText = 3.0;

struct Pair
{
    const char *use;
    Ink foreground;
    Ink background;
    double minimum;
};

// Every text, icon and ring of the program on the surface it stands on.
const Pair kPairs[] = {
    {"headings and the app bar title on the page", Ink::Heading, Ink::Page, kText},
    {"the rail's name on the rail", Ink::Heading, Ink::Rail, kText},
    {"the selected destination on its pill", Ink::Heading, Ink::RailSelected, kText},
    {"headings on cards", Ink::Heading, Ink::Card, kText},
    {"dialog titles and headings", Ink::Heading, Ink::Dialog, kText},
    {"the date banner, keycaps and hovered rows", Ink::Heading, Ink::Chip, kText},
    {"destinations on the rail", Ink::Body, Ink::Rail, kText},
    {"a destination under the pointer", Ink::Body, Ink::RailHover, kText},
    {"card text", Ink::Body, Ink::Card, kText},
    {"dialog text", Ink::Body, Ink::Dialog, kText},
    {"text on the chip ground", Ink::Body, Ink::Chip, kText},
    {"text of the settings error view on the page", Ink::Body, Ink::Page, kText},
    {"labels of outlined buttons", Ink::AccentText, Ink::Card, kText},
    {"text buttons on the page", Ink::AccentText, Ink::Page, kText},
    {"text buttons on the date banner, hovered", Ink::AccentText, Ink::Chip, kText},
    {"text buttons of dialogs", Ink::AccentText, Ink::Dialog, kText},
    {"labels of filled buttons", Ink::OnAccent, Ink::Accent, kText},
    {"labels of filled buttons under the pointer", Ink::OnAccent, Ink::AccentHover, kText},
    {"the 重要 badge", Ink::Important, Ink::Chip, kText},
    {"重要 before a history headline", Ink::Important, Ink::Card, kText},
    {"重要 before a hovered history headline", Ink::Important, Ink::Chip, kText},
    {"the verified badge", Ink::Verified, Ink::Chip, kText},
    {"the single-source badge", Ink::SingleSource, Ink::Chip, kText},
    {"the suspicious badge", Ink::Suspicious, Ink::Chip, kText},
    {"the pending badge", Ink::Pending, Ink::Chip, kText},
    {"errors in dialogs", Ink::Error, Ink::Dialog, kText},
    {"errors on cards", Ink::Error, Ink::Card, kText},
    {"the message bar", Ink::MessageText, Ink::MessageBar, kText},
    {"the 预设 tag", Ink::TagText, Ink::TagGround, kText},
    {"app bar icons", Ink::Heading, Ink::Page, kNonText},
    {"muted icons on cards", Ink::Secondary, Ink::Card, kNonText},
    {"muted icons on the page", Ink::Secondary, Ink::Page, kNonText},
    {"destination icons on the rail", Ink::Secondary, Ink::Rail, kNonText},
    {"accent icons on cards", Ink::AccentText, Ink::Card, kNonText},
    {"the tutorial's badge icon", Ink::AccentText, Ink::WelcomeBadge, kNonText},
    {"focus rings on the page", Ink::FocusRing, Ink::Page, kNonText},
    {"focus rings on cards", Ink::FocusRing, Ink::Card, kNonText},
    {"focus rings in dialogs", Ink::FocusRing, Ink::Dialog, kNonText},
    {"focus rings on chips", Ink::FocusRing, Ink::Chip, kNonText},
    {"the focus ring around a filled button", Ink::Heading, Ink::Page, kNonText},
    {"progress rings on the page", Ink::Progress, Ink::Page, kNonText},
    {"progress rings on cards", Ink::Progress, Ink::Card, kNonText},
    {"a switch that is on, on its card", Ink::Accent, Ink::Card, kNonText},
    {"the thumb on a switch that is on", Ink::SwitchThumb, Ink::Accent, kNonText},
};

// Secondary text (#6B7794) on the page (#F5F8FC), the rail, white and the chip ground
// (#F2F6FB) are the light look's given colours and reach about 4.1 to 4.5:1, a little short
// of AA; they stay as they are, and out of the strict rows above. The dark look meets AA here.
const Pair kSecondaryText[] = {
    {"hints, counts and sources on the page", Ink::Secondary, Ink::Page, kText},
    {"the tagline on the rail", Ink::Secondary, Ink::Rail, kText},
    {"read marks, notes and sources on cards", Ink::Secondary, Ink::Card, kText},
    {"muted text in dialogs", Ink::Secondary, Ink::Dialog, kText},
    {"plain chips", Ink::Secondary, Ink::Chip, kText},
};

void addRows(const Pair *begin, const Pair *end, std::initializer_list<Palette::Look> looks)
{
    for (Palette::Look look : looks) {
        for (const Pair *pair = begin; pair != end; ++pair)
            QTest::addRow("%s: %s", look == Palette::Look::Dark ? "dark" : "light", pair->use)
                << look << pair->foreground << pair->background << pair->minimum;
    }
}

} // namespace

class PaletteContrastTest : public QObject
{
    Q_OBJECT

private:
    static void columns()
    {
        QTest::addColumn<Palette::Look>("look");
        QTest::addColumn<Ink>("foreground");
        QTest::addColumn<Ink>("background");
        QTest::addColumn<double>("minimum");
    }

    static void checkPair()
    {
        QFETCH(Palette::Look, look);
        QFETCH(Ink, foreground);
        QFETCH(Ink, background);
        QFETCH(double, minimum);
        const Palette &palette = Palette::of(look);
        const double ratio = contrast(palette[foreground], palette[background]);
        qInfo("%.2f:1  %s %s on %s %s", ratio, qPrintable(Palette::name(foreground)),
              qPrintable(palette[foreground].name()), qPrintable(Palette::name(background)),
              qPrintable(palette[background].name()));
        QVERIFY2(ratio >= minimum, qPrintable(u"%1:1, needs %2:1"_s.arg(ratio, 0, 'f', 2).arg(minimum)));
    }

private slots:
    void everyPairMeetsItsMinimum_data()
    {
        columns();
        addRows(std::begin(kPairs), std::end(kPairs), {Palette::Look::Light, Palette::Look::Dark});
        addRows(std::begin(kSecondaryText), std::end(kSecondaryText), {Palette::Look::Dark});
    }
    void everyPairMeetsItsMinimum() { checkPair(); }

    // The disclaimer's tint is laid over the page at its own opacity; the text stands on that.
    void disclaimerTextOnItsTint_data()
    {
        QTest::addColumn<Palette::Look>("look");
        QTest::newRow("light") << Palette::Look::Light;
        QTest::newRow("dark") << Palette::Look::Dark;
    }
    void disclaimerTextOnItsTint()
    {
        QFETCH(Palette::Look, look);
        const Palette &palette = Palette::of(look);
        QVERIFY(palette[Ink::DisclaimerTint].alphaF() < 0.2); // a faint tint, not a surface
        const QColor ground = over(palette[Ink::DisclaimerTint], palette[Ink::Page]);
        const double ratio = contrast(palette[Ink::Body], ground);
        qInfo("%.2f:1  Body on the disclaimer's tint %s", ratio, qPrintable(ground.name()));
        QVERIFY(ratio >= kText);
    }

    // The given colours of the light look stay exactly as they are, and the badges keep
    // their meaning in the dark one: the reds red, the green green, the orange orange.
    void lightKeepsItsGivenColours()
    {
        const Palette &light = Palette::light();
        QCOMPARE(light[Ink::Page], QColor(0xF5, 0xF8, 0xFC));
        QCOMPARE(light[Ink::Heading], QColor(0x1F, 0x4E, 0x79));
        QCOMPARE(light[Ink::Body], QColor(0x1F, 0x29, 0x37));
        QCOMPARE(light[Ink::Secondary], QColor(0x6B, 0x77, 0x94));
        QCOMPARE(light[Ink::Card], QColor(Qt::white));
        QCOMPARE(light[Ink::Border], QColor(0xE3, 0xEA, 0xF3));
        QCOMPARE(light[Ink::Divider], QColor(0xE3, 0xEA, 0xF3));
        QCOMPARE(light[Ink::Chip], QColor(0xF2, 0xF6, 0xFB));
        QCOMPARE(light[Ink::Rail], QColor(0xF7, 0xF9, 0xFC));
        QCOMPARE(light[Ink::Accent], QColor(0x1A, 0x73, 0xE8));
        QCOMPARE(light[Ink::AccentEnd], QColor(0x42, 0x85, 0xF4));
        QCOMPARE(light[Ink::Important].rgba(), 0xFFB42318u);
    }

    void badgesKeepTheirHues_data()
    {
        QTest::addColumn<Ink>("badge");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("important is red") << Ink::Important << -20 << 20;
        QTest::newRow("suspicious is red") << Ink::Suspicious << -20 << 20;
        QTest::newRow("verified is green") << Ink::Verified << 90 << 150;
        QTest::newRow("single source is orange") << Ink::SingleSource << 20 << 45;
    }
    void badgesKeepTheirHues()
    {
        QFETCH(Ink, badge);
        QFETCH(int, from);
        QFETCH(int, to);
        for (const Palette *palette : {&Palette::light(), &Palette::dark()}) {
            int hue = (*palette)[badge].hslHue();
            if (hue > 180)
                hue -= 360;
            QVERIFY2(hue >= from && hue <= to, qPrintable(u"hue %1"_s.arg(hue)));
            QVERIFY((*palette)[badge].hslSaturationF() > 0.4);
        }
        // Pending is grey in both.
        QVERIFY(Palette::light()[Ink::Pending].hslSaturationF() < 0.15);
        QVERIFY(Palette::dark()[Ink::Pending].hslSaturationF() < 0.15);
    }

    // Every role has a colour in both palettes and a name of its own; the dark look is dark
    // without being black.
    void everyRoleIsNamedAndColoured()
    {
        QSet<QString> names;
        for (int role = 0; role < int(Ink::Count); ++role) {
            const Ink ink = Ink(role);
            QVERIFY2(Palette::light()[ink].isValid() && Palette::dark()[ink].isValid(), qPrintable(Palette::name(ink)));
            names.insert(Palette::name(ink));
        }
        QCOMPARE(names.size(), int(Ink::Count));
        QVERIFY(!names.contains(u"?"_s) && !names.contains(QString()));
        QCOMPARE(Palette::name(Ink::WelcomeStep), u"WelcomeStep"_s);
        const double page = relativeLuminance(Palette::dark()[Ink::Page]);
        QVERIFY(page > 0.005 && page < 0.02);
    }
};

QTEST_MAIN(PaletteContrastTest)
#include "tst_palette_contrast.moc"
