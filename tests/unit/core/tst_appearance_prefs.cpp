#include "core/appearance_prefs.h"
#include "core/atomic_file_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(AppearancePrefs::Values)

namespace {

constexpr QFileDevice::Permissions othersMayAccess = QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                                     | QFileDevice::ReadOther | QFileDevice::WriteOther;

bool writeAll(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

// The look and text size kept on this computer: written owner-only into a folder made when
// missing, read back as written; whatever else the file holds reads as the defaults.
class AppearancePrefsTest final : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
    }

    void savedValuesComeBack()
    {
        const QString folder = m_dir->filePath(u"Roaming/Tidewell"_s);
        const AppearancePrefs prefs(folder);
        // The data folder's own separator follows (a backslash on Windows).
        QCOMPARE(QDir::fromNativeSeparators(prefs.file()), folder + u"/appearance.json"_s);
        QCOMPARE(prefs.load(), AppearancePrefs::Values{}); // no folder, no file: the defaults
        QCOMPARE(AppearancePrefs::Values{}.look, u"system"_s);
        QCOMPARE(AppearancePrefs::Values{}.textPercent, 100);

        prefs.save({u"dark"_s, 150});
#ifndef Q_OS_WIN
        // Owner-only modes are POSIX's; on Windows the per-user folder's ACL keeps others out.
        QCOMPARE(QFileInfo(prefs.file()).permissions() & othersMayAccess, QFileDevice::Permissions());
#endif
        QCOMPARE(AppearancePrefs(folder).load(), (AppearancePrefs::Values{u"dark"_s, 150}));
        prefs.save({u"light"_s, 80});
        QCOMPARE(AppearancePrefs(folder).load(), (AppearancePrefs::Values{u"light"_s, 80}));
        QCOMPARE(AtomicFileWriter::leftTemporaries(prefs.file()), QStringList());
    }

    void whatIsNotAValueReadsAsItsDefault_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<AppearancePrefs::Values>("values");
        const AppearancePrefs::Values defaults;
        QTest::newRow("not JSON") << "{look: dark"_ba << defaults;
        QTest::newRow("an array") << R"(["dark", 120])"_ba << defaults;
        QTest::newRow("empty") << QByteArray() << defaults;
        QTest::newRow("look of the wrong type")
            << R"({"look": 2, "text_percent": 120})"_ba << AppearancePrefs::Values{u"system"_s, 120};
        QTest::newRow("size of the wrong type")
            << R"({"look": "dark", "text_percent": "120"})"_ba << AppearancePrefs::Values{u"dark"_s, 100};
        QTest::newRow("size beyond any int") << R"({"text_percent": 1e300})"_ba << defaults;
        QTest::newRow("a fraction is cut")
            << R"({"text_percent": 129.9})"_ba << AppearancePrefs::Values{u"system"_s, 129};
        // The range is the style's to enforce; the file keeps what it was given.
        QTest::newRow("outside the range")
            << R"({"look": "sepia", "text_percent": 400})"_ba << AppearancePrefs::Values{u"sepia"_s, 400};
    }
    void whatIsNotAValueReadsAsItsDefault()
    {
        QFETCH(QByteArray, content);
        QFETCH(AppearancePrefs::Values, values);
        const AppearancePrefs prefs(m_dir->path());
        QVERIFY(writeAll(prefs.file(), content));
        QCOMPARE(prefs.load(), values);
    }

    // A save interrupted after the old file was put away leaves only the complete new one.
    void anInterruptedSaveIsReadFromItsTemporaryFile()
    {
        const AppearancePrefs prefs(m_dir->path());
        const QByteArray content = QJsonDocument(QJsonObject{{"look", "dark"}, {"text_percent", 180}}).toJson();
        QVERIFY(writeAll(AtomicFileWriter::newTemporaryPath(prefs.file()), content));
        QCOMPARE(prefs.load(), (AppearancePrefs::Values{u"dark"_s, 180}));
    }

    void aFolderThatCannotBeWrittenThrows()
    {
        const QString blocker = m_dir->filePath(u"file"_s);
        QVERIFY(writeAll(blocker, "x")); // a file where the folder should be
        QVERIFY_THROWS_EXCEPTION(std::exception, AppearancePrefs(blocker + u"/Tidewell"_s).save({}));
    }

private:
    std::optional<QTemporaryDir> m_dir;
};

QTEST_GUILESS_MAIN(AppearancePrefsTest)
#include "tst_appearance_prefs.moc"
