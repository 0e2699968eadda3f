#include "core/shared_text_block.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Texts made at run time, each in a heap block of its own, as a JSON reader hands them out.
QString owned(const QString &text)
{
    return QString(text.constData(), text.size());
}

} // namespace

class TestSharedTextBlock : public QObject
{
    Q_OBJECT

private slots:
    void texts_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("Chinese and ASCII")
            << QStringList{u"新能源汽车销量同比增长。"_s, u"item-1"_s, u"https://example.com/a"_s};
        QTest::newRow("empty texts between") << QStringList{u"a"_s, QString(), u"bc"_s, u""_s, u"d"_s};
        QTest::newRow("embedded zero") << QStringList{u"ab\0cd"_s, u"\0"_s, u"e"_s};
        QTest::newRow("one text") << QStringList{u"只有一段"_s};
    }

    // Every text keeps its value, sits in one block right after the one before, and ends in a
    // zero as every QString does.
    void texts()
    {
        QFETCH(QStringList, texts);
        QStringList packed;
        for (const QString &text : texts)
            packed.append(owned(text));
        SharedTextBlock block;
        block.add(packed);
        block.pack();

        QCOMPARE(packed, texts);
        const QChar *previousEnd = nullptr;
        for (const QString &text : packed) {
            if (text.isEmpty())
                continue;
            QCOMPARE(text.utf16()[text.size()], u'\0');
            if (previousEnd)
                QCOMPARE(text.constData(), previousEnd + 1);
            previousEnd = text.constData() + text.size();
        }
    }

    void optionalTexts()
    {
        std::optional<QString> absent;
        std::optional<QString> empty = QString();
        std::optional<QString> present = owned(u"影响有限"_s);
        QString plain = owned(u"标题"_s);
        SharedTextBlock block;
        block.add(absent);
        block.add(empty);
        block.add(plain);
        block.add(present);
        block.pack();

        QVERIFY(!absent);
        QCOMPARE(empty, QString());
        QCOMPARE(plain, u"标题"_s);
        QCOMPARE(present, u"影响有限"_s);
        QCOMPARE(present->constData(), plain.constData() + plain.size() + 1);
    }

    // The texts share storage but not values: writing to one copies it first.
    void writingToOneLeavesTheOthers()
    {
        QStringList texts{owned(u"first"_s), owned(u"second"_s), owned(u"third"_s)};
        SharedTextBlock block;
        block.add(texts);
        block.pack();

        texts[0].append(u"-longer than the gap"_s);
        texts[1][0] = u'S';
        texts[2].clear();
        QCOMPARE(texts, (QStringList{u"first-longer than the gap"_s, u"Second"_s, QString()}));
    }

    // A text kept on its own after the record is gone owns the block and may grow in place.
    void textOutlivesItsNeighbours()
    {
        QString kept;
        {
            auto texts = std::make_unique<QStringList>(
                QStringList{owned(u"甲"_s), owned(u"乙乙"_s), owned(u"丙丙丙"_s)});
            SharedTextBlock block;
            block.add(*texts);
            block.pack();
            kept = texts->at(1);
        }
        QCOMPARE(kept, u"乙乙"_s);
        kept.append(u"丁"_s);
        kept.prepend(u"戊"_s);
        QCOMPARE(kept, u"戊乙乙丁"_s);
        QCOMPARE(kept.utf16()[kept.size()], u'\0');
    }
};

QTEST_GUILESS_MAIN(TestSharedTextBlock)
#include "tst_shared_text_block.moc"
