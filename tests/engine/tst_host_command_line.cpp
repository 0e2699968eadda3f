#include "command_line.h"

#include <QTest>

Q_DECLARE_METATYPE(std::string)

class CommandLineTest final : public QObject
{
    Q_OBJECT

private slots:
    void argumentsSkipTheProgramNameAndKeepEveryPlace();
    void invalidUtf8BecomesEmpty_data();
    void invalidUtf8BecomesEmpty();
};

void CommandLineTest::argumentsSkipTheProgramNameAndKeepEveryPlace()
{
    const char *argv[] = {"/opt/tidewell/tidewell", "a", "b c", "", "\xff", "中文", nullptr};
    const std::vector<std::string> expected{"a", "b c", "", "", "中文"};
    QVERIFY(CommandLineArguments(6, argv) == expected);
    QVERIFY(CommandLineArguments(1, argv).empty());
}

void CommandLineTest::invalidUtf8BecomesEmpty_data()
{
    QTest::addColumn<std::string>("input");
    QTest::addColumn<std::string>("expected");

    QTest::newRow("ascii") << std::string("plain") << std::string("plain");
    QTest::newRow("four-byte character") << std::string("\xf0\x9f\x98\x80") << std::string("\xf0\x9f\x98\x80");
    QTest::newRow("stray continuation byte") << std::string("a\x80"
                                                            "b")
                                             << std::string();
    QTest::newRow("truncated sequence") << std::string("\xe4\xb8") << std::string();
    QTest::newRow("overlong slash") << std::string("\xc0\xaf") << std::string();
    QTest::newRow("encoded surrogate") << std::string("\xed\xa0\x80") << std::string();
    QTest::newRow("beyond U+10FFFF") << std::string("\xf4\x90\x80\x80") << std::string();
}

void CommandLineTest::invalidUtf8BecomesEmpty()
{
    QFETCH(std::string, input);
    QFETCH(std::string, expected);
    QCOMPARE(QByteArray::fromStdString(ToUtf8(input.c_str())), QByteArray::fromStdString(expected));
}

QTEST_APPLESS_MAIN(CommandLineTest)
#include "tst_host_command_line.moc"
