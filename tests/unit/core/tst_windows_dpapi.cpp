#include "core/base64.h"
#include "core/strict_utf8.h"
#include "core/windows_dpapi.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

// The Linux stand-in of the per-user protection, and the codecs it shares with the Windows build.
class WindowsDpapiTest final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        useConfigHome(m_config.path());
    }

    void cleanup() { useConfigHome(m_config.path()); }

    void protectRoundTripsTextAndDiffersEachTime()
    {
        const std::string text = QStringLiteral("令牌 token ✓ 🙂").toStdString();
        const std::optional<std::string> first = WindowsDpapi::protect(text);
        const std::optional<std::string> second = WindowsDpapi::protect(text);
        QVERIFY(first && second);
        QVERIFY(*first != *second);
        QVERIFY(QRegularExpression(QStringLiteral("\\A[A-Za-z0-9+/]+={0,2}\\z"))
                    .match(QString::fromStdString(*first))
                    .hasMatch());
        QCOMPARE(WindowsDpapi::unprotect(*first), text);
        QCOMPARE(WindowsDpapi::unprotect(*second), text);
    }

    void keyFileIsPrivateAndOutsideTheDataFolder()
    {
        QVERIFY(WindowsDpapi::protect("t"));
        const QString key = m_config.filePath(QStringLiteral("tidewell/token.key"));
        struct stat info
        {};
        QCOMPARE(::stat(QFile::encodeName(key).constData(), &info), 0);
        QCOMPARE(info.st_mode & 07777, 0600u);
        QCOMPARE(info.st_size, 32);
        QCOMPARE(QDir(m_config.filePath(QStringLiteral("tidewell"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("token.key")});
    }

    void unprotectRefuses_data()
    {
        QTest::addColumn<QByteArray>("input");

        const std::optional<std::string> valid = WindowsDpapi::protect("secret-token");
        const std::optional<std::string> notUtf8 = WindowsDpapi::protect("\xff\xfe");
        QVERIFY(valid && notUtf8);
        QByteArray tampered = QByteArray::fromStdString(*valid);
        tampered[tampered.size() / 2] = tampered[tampered.size() / 2] == 'A' ? 'B' : 'A';

        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not Base64") << QByteArray("not base64!");
        QTest::newRow("only padding") << QByteArray("====");
        QTest::newRow("shorter than nonce and tag") << QByteArray(40, 'A').toBase64();
        QTest::newRow("tampered") << tampered;
        QTest::newRow("cut short") << QByteArray::fromStdString(*valid).chopped(4);
        QTest::newRow("not UTF-8 inside") << QByteArray::fromStdString(*notUtf8);
    }

    void unprotectRefuses()
    {
        QFETCH(QByteArray, input);
        QCOMPARE(WindowsDpapi::unprotect(input.toStdString()), std::nullopt);
    }

    void protectOfEmptyTextGivesNone() { QCOMPARE(WindowsDpapi::protect(""), std::nullopt); }

    void anotherUsersKeyDoesNotUnprotect()
    {
        const std::optional<std::string> mine = WindowsDpapi::protect("secret-token");
        QVERIFY(mine);

        QTemporaryDir other;
        useConfigHome(other.path());
        QCOMPARE(WindowsDpapi::unprotect(*mine), std::nullopt);
        QVERIFY2(!QFile::exists(other.filePath(QStringLiteral("tidewell/token.key"))), "unprotect must not make a key");
        QVERIFY(WindowsDpapi::protect("theirs"));
        QCOMPARE(WindowsDpapi::unprotect(*mine), std::nullopt);

        useConfigHome(m_config.path());
        QCOMPARE(WindowsDpapi::unprotect(*mine), std::string("secret-token"));
    }

    void keyFilesOthersCouldPlantOrReadAreRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a link to a key") << "link";
        QTest::newRow("readable by others") << "readable";
        QTest::newRow("someone else's") << "foreign";
    }

    void keyFilesOthersCouldPlantOrReadAreRefused()
    {
        QFETCH(QString, kind);
        const std::optional<std::string> mine = WindowsDpapi::protect("secret-token");
        QVERIFY(mine);
        const QString realKey = m_config.filePath(QStringLiteral("tidewell/token.key"));

        QTemporaryDir other;
        QVERIFY(QDir(other.path()).mkdir(QStringLiteral("tidewell")));
        const QString key = other.filePath(QStringLiteral("tidewell/token.key"));
        if (kind == u"link") {
            QVERIFY(QFile::link(realKey, key));
        } else {
            QVERIFY(QFile::copy(realKey, key));
            const QByteArray name = QFile::encodeName(key);
            if (kind == u"readable")
                QCOMPARE(::chmod(name.constData(), 0644), 0);
            else if (::geteuid() != 0)
                QSKIP("giving a file to another user needs root");
            else
                QCOMPARE(::chown(name.constData(), 65534, 65534), 0);
        }
        useConfigHome(other.path());
        QCOMPARE(WindowsDpapi::unprotect(*mine), std::nullopt);
        QCOMPARE(WindowsDpapi::protect("other"), std::nullopt);
    }

    void theKeysFolderIsMadeOwnerOnly()
    {
        QTemporaryDir other;
        QVERIFY(QDir(other.path()).mkdir(QStringLiteral("tidewell")));
        const QByteArray folder = QFile::encodeName(other.filePath(QStringLiteral("tidewell")));
        QCOMPARE(::chmod(folder.constData(), 0755), 0);
        useConfigHome(other.path());
        QVERIFY(WindowsDpapi::protect("secret-token"));
        struct stat info
        {};
        QCOMPARE(::stat(folder.constData(), &info), 0);
        QCOMPARE(info.st_mode & 07777, 0700u);
    }

    void keyFileOfWrongSizeIsRefusedNotReplaced()
    {
        QTemporaryDir other;
        QVERIFY(QDir(other.path()).mkdir(QStringLiteral("tidewell")));
        const QString key = other.filePath(QStringLiteral("tidewell/token.key"));
        QFile file(key);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(31, 'k'));
        file.close();

        useConfigHome(other.path());
        QCOMPARE(WindowsDpapi::protect("secret-token"), std::nullopt);
        QCOMPARE(QFileInfo(key).size(), 31);
    }

    void base64Encodes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("text");
        // The examples of RFC 4648, and bytes that use the last two letters of the alphabet.
        QTest::newRow("empty") << QByteArray() << QByteArray();
        QTest::newRow("f") << QByteArray("f") << QByteArray("Zg==");
        QTest::newRow("fo") << QByteArray("fo") << QByteArray("Zm8=");
        QTest::newRow("foo") << QByteArray("foo") << QByteArray("Zm9v");
        QTest::newRow("foob") << QByteArray("foob") << QByteArray("Zm9vYg==");
        QTest::newRow("fooba") << QByteArray("fooba") << QByteArray("Zm9vYmE=");
        QTest::newRow("foobar") << QByteArray("foobar") << QByteArray("Zm9vYmFy");
        QTest::newRow("high bytes") << QByteArray("\xfb\xff\xbf\x00", 4) << QByteArray("+/+/AA==");
    }

    void base64Encodes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, text);
        QCOMPARE(QByteArray::fromStdString(Base64::encode(bytes.toStdString())), text);
        QCOMPARE(Base64::decode(text.toStdString()), bytes.toStdString());
    }

    void base64DecodeIsStrict_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("padding missing") << QByteArray("Zg");
        QTest::newRow("length not a multiple of four") << QByteArray("Zm9vY");
        QTest::newRow("padding in the middle") << QByteArray("Zg==Zm9v");
        QTest::newRow("three padding characters") << QByteArray("Z===");
        QTest::newRow("unused bits set") << QByteArray("Zh==");
        QTest::newRow("URL alphabet") << QByteArray("-_-_");
        QTest::newRow("line break") << QByteArray("Zm9v\nZm9v");
        QTest::newRow("NUL byte") << QByteArray("Zm9\0", 4);
    }

    void base64DecodeIsStrict()
    {
        QFETCH(QByteArray, text);
        QCOMPARE(Base64::decode(text.toStdString()), std::nullopt);
    }

    void strictUtf8_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        QTest::newRow("ASCII") << QByteArray("token") << true;
        QTest::newRow("Chinese and emoji") << QStringLiteral("令牌🙂").toUtf8() << true;
        QTest::newRow("highest code point") << QByteArray("\xf4\x8f\xbf\xbf") << true;
        QTest::newRow("lone continuation byte") << QByteArray("a\x80") << false;
        QTest::newRow("overlong two bytes") << QByteArray("\xc0\xaf") << false;
        QTest::newRow("overlong three bytes") << QByteArray("\xe0\x80\xaf") << false;
        QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << false;
        QTest::newRow("above U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << false;
        QTest::newRow("cut short") << QByteArray("\xe4\xbb") << false;
        QTest::newRow("bad continuation") << QByteArray("\xe4\xbb\x41") << false;
    }

    void strictUtf8()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, valid);
        QCOMPARE(StrictUtf8::isValid(bytes.toStdString()), valid);
    }

private:
    static void useConfigHome(const QString &path) { qputenv("XDG_CONFIG_HOME", path.toUtf8()); }

    QTemporaryDir m_config;
};

QTEST_GUILESS_MAIN(WindowsDpapiTest)
#include "tst_windows_dpapi.moc"
