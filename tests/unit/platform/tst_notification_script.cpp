#include "core/base64.h"
#include "platform/notification_script.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// The two Base64 texts of a finished script, in order.
QStringList base64Texts(const std::string &script)
{
    static const QRegularExpression pattern(QStringLiteral("FromBase64String\\('([^']*)'\\)"));
    QStringList texts;
    auto matches = pattern.globalMatch(QString::fromStdString(script));
    while (matches.hasNext())
        texts << matches.next().captured(1);
    return texts;
}

} // namespace

class NotificationScriptTest final : public QObject
{
    Q_OBJECT

private slots:
    void templateHasElevenLinesEndedByLineFeeds();
    void textsReachTheScriptOnlyAsBase64_data();
    void textsReachTheScriptOnlyAsBase64();
    void powerShellGetsSixArgumentsWithTheScriptLast();
};

void NotificationScriptTest::templateHasElevenLinesEndedByLineFeeds()
{
    const std::string_view script = NotificationScript::scriptTemplate;
    QCOMPARE(script.size(), std::size_t(514));
    QCOMPARE(std::count(script.begin(), script.end(), '\n'), 11);
    QCOMPARE(script.back(), '\n');
    QVERIFY(script.find('\r') == std::string_view::npos);
    QCOMPARE(NotificationScript::text, std::string_view("系统通知已开启。每日摘要会在早间提醒你。"));
}

void NotificationScriptTest::textsReachTheScriptOnlyAsBase64_data()
{
    QTest::addColumn<QByteArray>("title");
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("the product's texts") << QByteArray(NotificationScript::title.data(),
                                                       NotificationScript::title.size())
                                         << QByteArray(NotificationScript::text.data(),
                                                       NotificationScript::text.size());
    QTest::newRow("quotes and line breaks") << QByteArray("it's \"x\"') ; Remove-Item") << QByteArray("a\r\nb\n$(c)");
    QTest::newRow("placeholders as text") << QByteArray("__BODY__") << QByteArray("__TITLE__");
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void NotificationScriptTest::textsReachTheScriptOnlyAsBase64()
{
    QFETCH(QByteArray, title);
    QFETCH(QByteArray, body);
    const std::string script = NotificationScript::build(title.toStdString(), body.toStdString());

    const QStringList texts = base64Texts(script);
    QCOMPARE(texts.size(), 2);
    QCOMPARE(QByteArray::fromStdString(Base64::decode(texts[0].toStdString()).value_or("?")), title);
    QCOMPARE(QByteArray::fromStdString(Base64::decode(texts[1].toStdString()).value_or("?")), body);

    // Apart from the two Base64 texts, the script is the template.
    std::string rest = script;
    for (const char *placeholder : {"__TITLE__", "__BODY__"}) {
        const std::string encoded = Base64::encode(std::string_view(placeholder) == "__TITLE__" ? title.toStdString()
                                                                                                : body.toStdString());
        rest.replace(rest.find("'" + encoded + "'"), encoded.size() + 2, std::string("'") + placeholder + "'");
    }
    QCOMPARE(rest, std::string(NotificationScript::scriptTemplate));
}

void NotificationScriptTest::powerShellGetsSixArgumentsWithTheScriptLast()
{
    const std::vector<std::string> arguments = NotificationScript::powerShellArguments("T", "B");
    const std::vector<std::string> expected = {"-NoProfile", "-NonInteractive", "-WindowStyle",
                                               "Hidden",     "-Command",        NotificationScript::build("T", "B")};
    QCOMPARE(arguments, expected);
}

QTEST_GUILESS_MAIN(NotificationScriptTest)
#include "tst_notification_script.moc"
