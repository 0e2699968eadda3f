#include "platform/windows_command_line.h"

#include <QTest>

#include <stdexcept>

class WindowsCommandLineTest final : public QObject
{
    Q_OBJECT

private slots:
    void argumentsAreQuotedForCommandLineToArgvW_data();
    void argumentsAreQuotedForCommandLineToArgvW();
    void commandLineJoinsProgramAndArguments();
    void programWithAQuoteIsRefused();
};

void WindowsCommandLineTest::argumentsAreQuotedForCommandLineToArgvW_data()
{
    QTest::addColumn<QByteArray>("argument");
    QTest::addColumn<QByteArray>("quoted");

    QTest::newRow("plain") << QByteArray("url.dll,FileProtocolHandler") << QByteArray("url.dll,FileProtocolHandler");
    QTest::newRow("backslashes without quote stay") << QByteArray("C:\\a\\b\\") << QByteArray("C:\\a\\b\\");
    QTest::newRow("empty") << QByteArray("") << QByteArray("\"\"");
    QTest::newRow("blank") << QByteArray("b c") << QByteArray("\"b c\"");
    QTest::newRow("tab") << QByteArray("b\tc") << QByteArray("\"b\tc\"");
    QTest::newRow("line feed") << QByteArray("a\nb") << QByteArray("\"a\nb\"");
    QTest::newRow("quote") << QByteArray("say \"hi\"") << QByteArray("\"say \\\"hi\\\"\"");
    QTest::newRow("backslash before quote") << QByteArray("a\\\"b") << QByteArray("\"a\\\\\\\"b\"");
    QTest::newRow("trailing backslashes doubled") << QByteArray("C:\\a b\\\\") << QByteArray("\"C:\\a b\\\\\\\\\"");
    QTest::newRow("inner backslashes kept") << QByteArray("a\\\\b c") << QByteArray("\"a\\\\b c\"");
    QTest::newRow("Chinese unchanged") << QByteArray("中文") << QByteArray("中文");
    QTest::newRow("single quotes unchanged") << QByteArray("'x'") << QByteArray("'x'");
}

void WindowsCommandLineTest::argumentsAreQuotedForCommandLineToArgvW()
{
    QFETCH(QByteArray, argument);
    QFETCH(QByteArray, quoted);
    const std::string result = WindowsCommandLine::quoteArgument(argument.toStdString());
    QCOMPARE(QByteArray::fromStdString(result), quoted);
}

void WindowsCommandLineTest::commandLineJoinsProgramAndArguments()
{
    // The program is always quoted, its backslashes as they are: argv[0] knows no escapes.
    QCOMPARE(WindowsCommandLine::build("C:\\Windows\\system32\\rundll32.exe",
                                       {"url.dll,FileProtocolHandler", "https://a.example/?q=1"}),
             std::string("\"C:\\Windows\\system32\\rundll32.exe\" url.dll,FileProtocolHandler https://a.example/?q=1"));
    QCOMPARE(WindowsCommandLine::build("C:\\Program Files\\p s.exe", {"-Command", "$x = 'a b'\n"}),
             std::string("\"C:\\Program Files\\p s.exe\" -Command \"$x = 'a b'\n\""));
}

void WindowsCommandLineTest::programWithAQuoteIsRefused()
{
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, WindowsCommandLine::build("C:\\a\" b.exe", {}));
}

QTEST_GUILESS_MAIN(WindowsCommandLineTest)
#include "tst_windows_command_line.moc"
