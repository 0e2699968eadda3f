#include "style/theme.h"
#include "widgets/brief_card_content.h"
#include "widgets/compact_chip.h"
#include "widgets/important_chip.h"
#include "widgets/verification_chip.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(BriefItem)
Q_DECLARE_METATYPE(Ink)

class BriefBadgesTest final : public QObject
{
    Q_OBJECT

private slots:
    void verificationChipFollowsStatusExactly_data();
    void verificationChipFollowsStatusExactly();
    void importantChipIsDarkRed();
    void chipIsWideEnoughForItsWholeLabel_data();
    void chipIsWideEnoughForItsWholeLabel();
    void confidenceRoundsHalfAwayFromZero_data();
    void confidenceRoundsHalfAwayFromZero();
    void cardBadgesComeInOrder_data();
    void cardBadgesComeInOrder();
};

void BriefBadgesTest::verificationChipFollowsStatusExactly_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("label");
    QTest::addColumn<Ink>("colour");

    QTest::newRow("verified") << u"verified"_s << u"已核实·多信源"_s << Ink::Verified;
    QTest::newRow("single source") << u"single_source"_s << u"单信源·待复核"_s << Ink::SingleSource;
    QTest::newRow("suspicious") << u"suspicious"_s << u"存疑"_s << Ink::Suspicious;
    QTest::newRow("pending") << u"pending"_s << u"待确认"_s << Ink::Pending;
    QTest::newRow("capital V is unknown") << u"Verified"_s << u"待确认"_s << Ink::Pending;
    QTest::newRow("trailing space is unknown") << u"suspicious "_s << u"待确认"_s << Ink::Pending;
    QTest::newRow("empty") << QString() << u"待确认"_s << Ink::Pending;
}

void BriefBadgesTest::verificationChipFollowsStatusExactly()
{
    QFETCH(QString, status);
    QFETCH(QString, label);
    QFETCH(Ink, colour);

    VerificationChip chip(status);
    // The look also carries what the status means (tst_accessible_widgets checks that text).
    QCOMPARE(chip.look(), ChipLook(label, colour, colour, chip.look().description));
    QCOMPARE(chip.accessibleName(), label);

    // The outline is drawn in the status colour: the middle of the left edge.
    chip.resize(chip.sizeHint());
    const QImage image = chip.grab().toImage();
    QCOMPARE(image.pixelColor(0, image.height() / 2), ink(colour));
}

void BriefBadgesTest::importantChipIsDarkRed()
{
    const ImportantChip chip;
    QCOMPARE(chip.text(), u"重要"_s);
    QCOMPARE(chip.look().textColour().rgba(), 0xFFB42318u);
    QCOMPARE(chip.look().outlineColour().rgba(), 0xFFB42318u);
}

void BriefBadgesTest::chipIsWideEnoughForItsWholeLabel_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("date") << u"2024-05-21"_s;
    QTest::newRow("confidence") << u"置信度 88%"_s;
    QTest::newRow("language") << u"原文：English"_s;
}

void BriefBadgesTest::chipIsWideEnoughForItsWholeLabel()
{
    // A width rounded down from the label's exact advance elides the label in its own chip.
    QFETCH(QString, text);
    const QFont font = CompactChip::chipFont(Theme::baseFont());
    const int labelRoom = CompactChip::sizeFor(text, font).width() - 2 * CompactChip::horizontalPadding - 2;
    QVERIFY(labelRoom >= QFontMetricsF(font).horizontalAdvance(text));
}

void BriefBadgesTest::confidenceRoundsHalfAwayFromZero_data()
{
    QTest::addColumn<double>("confidence");
    QTest::addColumn<QString>("label");

    QTest::newRow("absent") << 0.0 << u"置信度 0%"_s;
    QTest::newRow("half up") << 0.125 << u"置信度 13%"_s;
    QTest::newRow("another half") << 0.875 << u"置信度 88%"_s;
    QTest::newRow("below half") << 0.124 << u"置信度 12%"_s;
    QTest::newRow("half of one percent") << 0.005 << u"置信度 1%"_s;
    QTest::newRow("whole") << 1.0 << u"置信度 100%"_s;
    QTest::newRow("negative half away from zero") << -0.125 << u"置信度 -13%"_s;
    QTest::newRow("tiny negative is no minus zero") << -0.001 << u"置信度 0%"_s;
    QTest::newRow("above one as sent") << 2.5 << u"置信度 250%"_s;
    QTest::newRow("huge stays defined") << 1e20 << u"置信度 10000000000000000000000%"_s;
}

void BriefBadgesTest::confidenceRoundsHalfAwayFromZero()
{
    QFETCH(double, confidence);
    QFETCH(QString, label);
    QCOMPARE(BriefCardContent::confidenceLabel(confidence), label);
}

void BriefBadgesTest::cardBadgesComeInOrder_data()
{
    QTest::addColumn<BriefItem>("item");
    QTest::addColumn<QStringList>("labels");

    QTest::newRow("important, verified, foreign")
        << BriefItem().copyWith({.verificationStatus = u"verified"_s,
                                 .confidence = 0.875,
                                 .isImportant = true,
                                 .sourceLanguage = u"en"_s,
                                 .sourceLanguageName = u"英文"_s})
        << QStringList{u"重要"_s, u"已核实·多信源"_s, u"置信度 88%"_s, u"原文：英文"_s};
    QTest::newRow("plain Chinese item") << BriefItem() << QStringList{u"待确认"_s, u"置信度 0%"_s};
    QTest::newRow("capital ZH is foreign") << BriefItem().copyWith({.sourceLanguage = u"ZH"_s})
                                           << QStringList{u"待确认"_s, u"置信度 0%"_s, u"原文：中文"_s};
    QTest::newRow("language name absent")
        << BriefItem().copyWith({.verificationStatus = u"suspicious"_s, .sourceLanguage = u"en"_s})
        << QStringList{u"存疑"_s, u"置信度 0%"_s, u"原文：中文"_s};
}

void BriefBadgesTest::cardBadgesComeInOrder()
{
    QFETCH(BriefItem, item);
    QFETCH(QStringList, labels);
    QStringList shown;
    for (const ChipLook &badge : BriefCardContent(item).badges)
        shown.append(badge.text);
    QCOMPARE(shown, labels);
}

QTEST_MAIN(BriefBadgesTest)
#include "tst_brief_badges.moc"
