#include "platform/external_url.h"
#include "platform/windows_shell.h"

#include <QTest>

class ExternalUrlTest final : public QObject
{
    Q_OBJECT

private slots:
    void onlyWebAddressesWithAHostAreSafe_data();
    void onlyWebAddressesWithAHostAreSafe();
    void trimmingRemovesAsciiAndUnicodeSpaceOnly_data();
    void trimmingRemovesAsciiAndUnicodeSpaceOnly();
};

void ExternalUrlTest::onlyWebAddressesWithAHostAreSafe_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("safe");

    QTest::newRow("https with path, query, fragment") << QByteArray("https://example.com/a/b?c=d&e=f#g") << true;
    QTest::newRow("http with port and user info") << QByteArray("http://user:pw@example.com:8080/") << true;
    QTest::newRow("blanks around") << QByteArray(" \t https://example.com \r\n") << true;
    QTest::newRow("ideographic space around") << QByteArray("\u3000https://example.com\u3000") << true;
    QTest::newRow("scheme in capitals") << QByteArray("HTTPS://EXAMPLE.COM") << true;
    QTest::newRow("scheme in mixed case") << QByteArray("hTtP://example.com") << true;
    QTest::newRow("IPv4 host") << QByteArray("http://127.0.0.1:9/") << true;
    QTest::newRow("IPv6 host") << QByteArray("http://[2001:db8::1]:8443/x") << true;
    QTest::newRow("percent escapes") << QByteArray("https://example.com/%E4%B8%AD?q=%20") << true;
    QTest::newRow("Chinese host and path") << QByteArray("https://例子.中国/新闻/今日") << true;
    QTest::newRow("empty port") << QByteArray("http://example.com:/") << true;

    QTest::newRow("empty") << QByteArray("") << false;
    QTest::newRow("blank") << QByteArray("  \t ") << false;
    QTest::newRow("scheme and slashes only") << QByteArray("http://") << false;
    QTest::newRow("empty host before path") << QByteArray("https:///path") << false;
    QTest::newRow("user info without host") << QByteArray("http://user@/") << false;
    QTest::newRow("port without host") << QByteArray("http://:80/") << false;
    QTest::newRow("scheme-relative") << QByteArray("//example.com/path") << false;
    QTest::newRow("no scheme") << QByteArray("example.com/path") << false;
    QTest::newRow("file") << QByteArray("file:///C:/Windows/win.ini") << false;
    QTest::newRow("ftp") << QByteArray("ftp://example.com/file") << false;
    QTest::newRow("mailto") << QByteArray("mailto:someone@example.com") << false;
    QTest::newRow("javascript") << QByteArray("javascript:alert(1)") << false;
    QTest::newRow("custom protocol") << QByteArray("ms-settings:privacy") << false;
    QTest::newRow("http without slashes") << QByteArray("http:example.com") << false;
    QTest::newRow("web scheme lookalike") << QByteArray("https+x://example.com") << false;
    QTest::newRow("space inside") << QByteArray("http://exa mple.com/") << false;
    QTest::newRow("space in path") << QByteArray("http://example.com/a b") << false;
    QTest::newRow("quote in query") << QByteArray("http://example.com/?a=\"b\"") << false;
    QTest::newRow("backslash in authority") << QByteArray("http://evil.example\\@good.example/") << false;
    QTest::newRow("bad percent escape") << QByteArray("http://example.com/%zz") << false;
    QTest::newRow("letters in port") << QByteArray("http://example.com:80a/") << false;
    QTest::newRow("unclosed IPv6 literal") << QByteArray("http://[::1/") << false;
    QTest::newRow("bad IPv6 literal") << QByteArray("http://[1:2:3:4:5:6:7:8:9]/") << false;
    QTest::newRow("control character") << QByteArray("http://example.com/\x01") << false;
    QTest::newRow("malformed UTF-8") << QByteArray("http://example.com/\xC3") << false;
    QTest::newRow("second at sign") << QByteArray("http://a@b@example.com/") << false;
}

void ExternalUrlTest::onlyWebAddressesWithAHostAreSafe()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, safe);
    QCOMPARE(isSafeExternalUrl(std::string_view(text.constData(), size_t(text.size()))), safe);
}

void ExternalUrlTest::trimmingRemovesAsciiAndUnicodeSpaceOnly_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("trimmed");

    QTest::newRow("nothing to trim") << QByteArray("a b") << QByteArray("a b");
    QTest::newRow("ASCII white space") << QByteArray("\t\n\v\f\r a \r\n") << QByteArray("a");
    QTest::newRow("no-break and ideographic spaces") << QByteArray("\u00A0\u3000a\u2003\uFEFF") << QByteArray("a");
    QTest::newRow("Chinese text kept") << QByteArray(" 中文 ") << QByteArray("中文");
    QTest::newRow("only space") << QByteArray(" \u3000 ") << QByteArray("");
    QTest::newRow("malformed byte stops trimming") << QByteArray(" \xFF ") << QByteArray("\xFF");
}

void ExternalUrlTest::trimmingRemovesAsciiAndUnicodeSpaceOnly()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, trimmed);
    const std::string_view result = ExternalUrl::trimmed(std::string_view(text.constData(), size_t(text.size())));
    QCOMPARE(QByteArray(result.data(), qsizetype(result.size())), trimmed);
}

QTEST_GUILESS_MAIN(ExternalUrlTest)
#include "tst_external_url.moc"
