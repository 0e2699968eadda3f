#include "api/brief_store.h"
#include "api/stored_brief_file.h"
#include "api/today_marker.h"
#include "core/tidewell_exception.h"
#include "models/brief_codec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#ifndef Q_OS_WIN
#include "file_size_limit.h"
#endif

using namespace Qt::StringLiterals;

namespace {

const QDateTime now = QDateTime(QDate(2026, 12, 16), QTime(8, 12), Qt::LocalTime);
// The same identity text for both kinds of account: their keys must still differ.
const AccountKey device = AccountKey::forDevice(u"0123456789abcdef0123456789abcdef"_s);
const AccountKey email = AccountKey::forEmailAccount(u"0123456789abcdef0123456789abcdef"_s, u"a@example.com"_s);

BriefItem fullItem(const QString &id)
{
    return BriefItem().copyWith({
        .id = id,
        .title = u"Chip Shortage Eases"_s,
        .summary = u"Foundries add capacity"_s,
        .keyPoints = QStringList{u"TSMC output up"_s, u"Prices soften"_s},
        .impact = u""_s, // present but empty
        .sourceDomains = QStringList{u"reuters.com"_s},
        .sourceUrls = QStringList{u"https://reuters.com/x"_s, u"https://ft.com/y"_s},
        .verificationStatus = u"verified"_s,
        .confidence = 0.85,
        .publishedDate = u"2024-05-01"_s,
        .topics = QStringList{u"半导体"_s, u"供应链"_s},
        .isImportant = true,
        .sourceLanguage = u"en"_s,
        .sourceLanguageName = u"英语"_s,
        .hasTranslation = true,
        .titleZh = u"芯片短缺缓解"_s,
        .keyPointsZh = QStringList{u"台积电产量上升"_s},
        .impactZh = u"手机更便宜"_s,
    });
}

// Full items, default items and items without ids; `count` past 2,000 reads on several cores.
DailyBrief brief(const QString &date, int count, const QString &title = u"今日"_s)
{
    QList<BriefItem> items;
    for (int i = 0; i < count; ++i) {
        if (i % 3 == 0)
            items.append(fullItem(u"item-"_s + QString::number(i)));
        else if (i % 3 == 1)
            items.append(BriefItem().copyWith({.id = u"item-"_s + QString::number(i), .title = title, .isRead = true}));
        else
            items.append(BriefItem());
    }
    return DailyBrief().copyWith({.briefDate = date,
                                  .items = items,
                                  .itemCount = count + 3,
                                  .verifiedCount = 2,
                                  .personalized = true,
                                  .disclaimer = u"仅供参考"_s});
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class BriefStoreTest final : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<BriefStore> store;

    QString entry(const AccountKey &account, const QString &day) const
    {
        return store->entryFile(account, QDate::fromString(day, Qt::ISODate));
    }

private slots:
    void init()
    {
        home = std::make_unique<QTemporaryDir>();
        store = std::make_unique<BriefStore>(home->path());
    }

    void eachAccountReadsBackExactlyWhatItKept_data()
    {
        QTest::addColumn<int>("items");
        QTest::newRow("a few items") << 5;
        QTest::newRow("long enough to be read on several cores") << 4500;
        QTest::newRow("no items") << 0;
    }

    void eachAccountReadsBackExactlyWhatItKept()
    {
        QFETCH(int, items);
        const DailyBrief forDevice = brief(u"2026-12-16"_s, items, u"设备的"_s);
        const DailyBrief forEmail = brief(u"2026-12-16"_s, items + 1, u"邮箱的"_s);
        const DailyBrief pastDay = brief(u"2026-12-10"_s, 2);
        QVERIFY(store->keep(device, {forDevice, now}, true, now));
        QVERIFY(store->keep(device, {pastDay, now.addSecs(60)}, false, now));
        QVERIFY(store->keep(email, {forEmail, now.addSecs(120)}, true, now));

        const std::optional<StoredBrief> deviceToday = store->today(device);
        QVERIFY(deviceToday);
        QCOMPARE(deviceToday->brief, forDevice);
        QCOMPARE(deviceToday->fetchedAt, now);
        QCOMPARE(store->today(email)->brief, forEmail);
        QCOMPARE(store->day(device, QDate(2026, 12, 10))->brief, pastDay);
        // A past day kept later does not become today's; the other account has no such day.
        QCOMPARE(store->today(device)->brief.briefDate(), u"2026-12-16"_s);
        QVERIFY(!store->day(email, QDate(2026, 12, 10)));
        QVERIFY(!store->today(AccountKey::forDevice(u"another device"_s)));

#ifndef Q_OS_WIN
        // Owner-only, from the folder above the accounts down. (POSIX modes: on Windows the
        // per-user data folder's ACL keeps others out.)
        for (const QString &path : {home->filePath(u"briefs"_s), store->accountFolder(device)})
            QCOMPARE(QFileInfo(path).permissions() & 0x0077, QFileDevice::Permissions());
        QCOMPARE(QFileInfo(entry(device, u"2026-12-16"_s)).permissions() & 0x0077, QFileDevice::Permissions());
#endif
    }

    void aCopyOfAnEntryReadsAsAbsentForAnotherAccountOrDay()
    {
        QVERIFY(store->keep(device, {brief(u"2026-12-16"_s, 3), now}, true, now));
        writeAll(entry(email, u"2026-12-16"_s), readAll(entry(device, u"2026-12-16"_s)));
        writeAll(store->accountFolder(email) + u"/today"_s, readAll(store->accountFolder(device) + u"/today"_s));
        QVERIFY(!store->today(email));
        QVERIFY(!store->day(email, QDate(2026, 12, 16)));
        writeAll(entry(device, u"2026-12-15"_s), readAll(entry(device, u"2026-12-16"_s)));
        QVERIFY(!store->day(device, QDate(2026, 12, 15)));
        QVERIFY(store->today(device));
    }

    void aDamagedEntryReadsAsAbsentAndTheNextWriteReplacesIt_data()
    {
        QTest::addColumn<int>("cut"); // bytes kept from the start (-1: all)
        QTest::addColumn<int>("flipAt"); // byte flipped, from the end when negative (0: none)
        QTest::addColumn<QByteArray>("replacement"); // the whole file instead, when not empty
        QTest::newRow("truncated in the header") << 40 << 0 << QByteArray();
        QTest::newRow("truncated in the items") << 700 << 0 << QByteArray();
        QTest::newRow("one byte of a text changed") << -1 << -20 << QByteArray();
        QTest::newRow("the version changed") << -1 << 8 << QByteArray();
        QTest::newRow("the checksum changed") << -1 << 60 << QByteArray();
        QTest::newRow("empty") << -1 << 0 << QByteArray(" ");
        QTest::newRow("not an entry at all") << -1 << 0 << QByteArray(5000, 'x');
    }

    void aDamagedEntryReadsAsAbsentAndTheNextWriteReplacesIt()
    {
        QFETCH(int, cut);
        QFETCH(int, flipAt);
        QFETCH(QByteArray, replacement);
        QVERIFY(store->keep(device, {brief(u"2026-12-16"_s, 30), now}, true, now));
        const QString path = entry(device, u"2026-12-16"_s);
        QByteArray bytes = readAll(path);
        if (cut >= 0)
            bytes.truncate(cut);
        if (flipAt != 0)
            bytes[flipAt > 0 ? flipAt : bytes.size() + flipAt] ^= 0x5a;
        writeAll(path, replacement.isEmpty() ? bytes : replacement.trimmed());
        QVERIFY(!store->today(device));

        const DailyBrief again = brief(u"2026-12-16"_s, 4, u"又一次"_s);
        QVERIFY(store->keep(device, {again, now}, true, now));
        QCOMPARE(store->today(device)->brief, again);
    }

    // Any damage at all gives none or a brief, never a crash: every shorter length and a
    // changed byte at every position of a small entry's brief.
    void noDamagedBriefCrashesTheReader()
    {
        const QByteArray bytes = BriefCodec::encode(brief(u"2026-12-16"_s, 4));
        QVERIFY(BriefCodec::decode(bytes));
        for (qsizetype length = 0; length < bytes.size(); ++length)
            QVERIFY(!BriefCodec::decode(QByteArrayView(bytes).first(length)));
        for (qsizetype at = 0; at < bytes.size(); ++at) {
            for (char change : {char(0x01), char(0x80), char(0xff)}) {
                QByteArray changed = bytes;
                changed[at] ^= change;
                BriefCodec::decode(changed);
            }
        }
    }

    void entriesOlderThanThirtyDaysArePrunedWhenWriting_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<int>("fetchedDaysAgo");
        QTest::addColumn<bool>("kept");
        QTest::newRow("a day 30 days back") << u"2026-11-16"_s << 0 << true;
        QTest::newRow("a day 31 days back") << u"2026-11-15"_s << 0 << false;
        QTest::newRow("a recent day fetched 31 days ago") << u"2026-12-10"_s << 31 << false;
        QTest::newRow("a recent day fetched 29 days ago") << u"2026-12-10"_s << 29 << true;
    }

    void entriesOlderThanThirtyDaysArePrunedWhenWriting()
    {
        QFETCH(QString, day);
        QFETCH(int, fetchedDaysAgo);
        QFETCH(bool, kept);
        // Left by an earlier run, the last answer for today then.
        const QDate date = QDate::fromString(day, Qt::ISODate);
        const StoredBrief old{brief(day, 2), now.addDays(-fetchedDaysAgo)};
        writeAll(entry(device, day), StoredBriefFile::encode(device, date, old));
        writeAll(store->accountFolder(device) + u"/today"_s, TodayMarker{date, old.fetchedAt}.encode(device));
        // Reads take any entry: pruning is the business of writes.
        QVERIFY(store->today(device));

        QVERIFY(store->keep(device, {brief(u"2026-12-16"_s, 2), now}, false, now));
        QCOMPARE(QFile::exists(entry(device, day)), kept);
        // The marker of a pruned day goes with it.
        QCOMPARE(store->today(device).has_value(), kept);
        QVERIFY(store->day(device, QDate(2026, 12, 16)));
    }

    void briefsWhoseDateNamesNoDayAreNotKept_data()
    {
        QTest::addColumn<QString>("date");
        QTest::newRow("empty") << QString();
        QTest::newRow("a space after it") << u"2026-12-16 "_s;
        QTest::newRow("with a time") << u"2026-12-16T08:00:00"_s;
        QTest::newRow("one-digit month") << u"2026-1-016"_s;
        QTest::newRow("no such day") << u"2026-02-30"_s;
        QTest::newRow("a path") << u"../../x/y"_s;
        QTest::newRow("full-width digits") << u"２０２６-12-16"_s;
    }

    void briefsWhoseDateNamesNoDayAreNotKept()
    {
        QFETCH(QString, date);
        QVERIFY(!store->keep(device, {brief(date, 2), now}, true, now));
        QVERIFY(!QFileInfo::exists(home->filePath(u"briefs"_s)));
    }

    void aWriteThatFailsLeavesThePreviousEntryAsItWas()
    {
#ifdef Q_OS_WIN
        QSKIP("a full disk is simulated with a per-process file size limit, which Windows does not have");
#else
        const DailyBrief before = brief(u"2026-12-16"_s, 3);
        QVERIFY(store->keep(device, {before, now}, true, now));
        {
            const FileSizeLimit fullDisk(1024);
            QVERIFY_THROWS_EXCEPTION(FileSystemException,
                                     store->keep(device, {brief(u"2026-12-16"_s, 300), now.addSecs(60)}, true, now));
        }
        QCOMPARE(store->today(device)->brief, before);
        QCOMPARE(store->today(device)->fetchedAt, now);
        QCOMPARE(QDir(store->accountFolder(device)).entryList(QDir::Files | QDir::Hidden),
                 QStringList({u"2026-12-16.brief"_s, u"today"_s}));
#endif
    }

    void forgettingAnAccountRemovesItsBriefsAndReadMarksOnly()
    {
        QVERIFY(store->keep(device, {brief(u"2026-12-16"_s, 3), now}, true, now));
        QVERIFY(store->keep(email, {brief(u"2026-12-16"_s, 3), now}, true, now));
        store->keepReadMarks(email, {u"b"_s, u"a"_s});
        store->keepReadMarks(device, {u"c"_s});
        QCOMPARE(store->readMarks(email), QStringList({u"b"_s, u"a"_s}));

        QVERIFY(store->forget(email));
        QVERIFY(!QFileInfo::exists(store->accountFolder(email)));
        QVERIFY(!store->today(email));
        QVERIFY(store->readMarks(email).isEmpty());
        QVERIFY(store->today(device));
        QCOMPARE(store->readMarks(device), QStringList({u"c"_s}));
    }
};

QTEST_GUILESS_MAIN(BriefStoreTest)
#include "tst_brief_store.moc"
