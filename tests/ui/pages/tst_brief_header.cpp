#include "pages/brief/brief_header.h"
#include "widgets/compact_chip.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(DailyBrief)

namespace {

DailyBrief brief(const QString &date, qint64 itemCount, qint64 verified, bool personalized, const QString &disclaimer)
{
    return DailyBrief().copyWith({.briefDate = date,
                                  .items = QList<BriefItem>{BriefItem()},
                                  .itemCount = itemCount,
                                  .verifiedCount = verified,
                                  .personalized = personalized,
                                  .disclaimer = disclaimer});
}

} // namespace

class BriefHeaderTest final : public QObject
{
    Q_OBJECT

private slots:
    void showsBackendCountsChipAndDisclaimer_data();
    void showsBackendCountsChipAndDisclaimer();
    void countsComeFromStatsNotFromItems();
    void longDisclaimerWrapsToMoreHeight();
};

void BriefHeaderTest::showsBackendCountsChipAndDisclaimer_data()
{
    QTest::addColumn<DailyBrief>("brief");
    QTest::addColumn<QString>("counts");
    QTest::addColumn<bool>("chip");
    QTest::addColumn<QString>("disclaimer");

    QTest::newRow("personalised with disclaimer") << brief(u"2024-05-01"_s, 12, 7, true, u"仅供参考"_s)
                                                  << u"2024-05-01 · 12 条 · 已核实 7"_s << true << u"仅供参考"_s;
    QTest::newRow("empty date starts with the separator")
        << brief(QString(), 3, 0, false, QString()) << u" · 3 条 · 已核实 0"_s << false << QString();
}

void BriefHeaderTest::showsBackendCountsChipAndDisclaimer()
{
    QFETCH(DailyBrief, brief);
    QFETCH(bool, chip);
    QFETCH(QString, disclaimer);

    const BriefHeader header(brief);
    QTEST(header.countsLabel()->text(), "counts");
    QCOMPARE(header.personalizedChip() != nullptr, chip);
    if (chip)
        QCOMPARE(header.personalizedChip()->text(), u"已按订阅个性化"_s);
    QCOMPARE(header.disclaimerLabel() ? header.disclaimerLabel()->text() : QString(), disclaimer);
    QCOMPARE(header.findChildren<CompactChip *>().size(), chip ? 1 : 0);
    // Screen readers hear the chip with the counts.
    QCOMPARE(BriefHeader::accessibleText(brief),
             header.countsLabel()->text() + (chip ? u" · 已按订阅个性化"_s : QString()));
}

void BriefHeaderTest::countsComeFromStatsNotFromItems()
{
    QJsonArray items;
    for (int i = 0; i < 10; ++i)
        items.append(QJsonObject{{u"id"_s, QString::number(i)}});
    const QJsonObject json{{u"brief_date"_s, u"2024-05-02"_s},
                           {u"sections"_s, QJsonArray{QJsonObject{{u"items"_s, items}}}},
                           {u"stats"_s, QJsonObject{{u"item_count"_s, 12}, {u"verified_count"_s, 4}}}};
    QCOMPARE(BriefHeader::countsLine(DailyBrief::fromJson(json)), u"2024-05-02 · 12 条 · 已核实 4"_s);
}

void BriefHeaderTest::longDisclaimerWrapsToMoreHeight()
{
    const QString text = u"本日报内容由程序自动聚合公开信息生成，仅供参考，不构成任何投资建议。"_s.repeated(4);
    const BriefHeader header(brief(u"2024-05-01"_s, 1, 1, false, text));
    QVERIFY(header.hasHeightForWidth());
    QVERIFY(header.heightForWidth(300) > header.heightForWidth(1000));
}

QTEST_MAIN(BriefHeaderTest)
#include "tst_brief_header.moc"
