#include "dialogs/article_detail/article_detail_dialog.h"
#include "style/theme.h"
#include "widgets/compact_chip.h"
#include "widgets/dismiss_barrier.h"
#include "dialogs/article_detail/selectable_text.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(BriefItem)

namespace {

BriefItem translatedItem()
{
    return BriefItem().copyWith({
        .title = u"Chip Shortage Eases"_s,
        .summary = u"Foundries add capacity."_s,
        .keyPoints = QStringList{u"TSMC output up"_s, QString(), u"Lead times shorten"_s},
        .impact = u"Prices fall"_s,
        .sourceDomains = QStringList{u"reuters.com"_s},
        .sourceUrls = QStringList{u"https://reuters.com/a"_s},
        .verificationStatus = u"verified"_s,
        .confidence = 0.875,
        .publishedDate = u"2024-05-01"_s,
        .isImportant = true,
        .sourceLanguage = u"en"_s,
        .sourceLanguageName = u"英文"_s,
        .hasTranslation = true,
        .titleZh = u"芯片短缺缓解"_s,
        .summaryZh = u"晶圆厂扩产。"_s,
        .keyPointsZh = QStringList{u"台积电产量上升"_s},
        .impactZh = u"价格下降"_s,
    });
}

QStringList texts(const QWidget &dialog, const QString &name)
{
    QStringList result;
    for (const SelectableText *text : dialog.findChildren<SelectableText *>(name))
        result.append(text->text());
    return result;
}

QStringList labels(const QWidget &dialog)
{
    QStringList result;
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        result.append(label->text());
    return result;
}

QStringList chips(const QWidget &dialog)
{
    QStringList result;
    for (const CompactChip *chip : dialog.findChildren<CompactChip *>())
        result.append(chip->text());
    return result;
}

} // namespace

class ArticleDetailDialogTest final : public QObject
{
    Q_OBJECT

private slots:
    void translatedItemShowsChineseTextThenTheOriginal();
    void untranslatedItemShowsNoOriginalBlock();
    void keyPointsAndImpactFallBackToTheSourceLanguage();
    void sourcesArePairedByPosition_data();
    void sourcesArePairedByPosition();
    void textsAreSelectablePlainText();
    void shortItemFitsWithoutScrolling();
    void escapeAndCloseButtonCloseIt_data();
    void escapeAndCloseButtonCloseIt();
};

void ArticleDetailDialogTest::translatedItemShowsChineseTextThenTheOriginal()
{
    const ArticleDetailDialog dialog(translatedItem());
    QCOMPARE(dialog.windowTitle(), u"芯片短缺缓解"_s);
    QCOMPARE(chips(dialog),
             (QStringList{u"重要"_s, u"已核实·多信源"_s, u"置信度 88%"_s, u"2024-05-01"_s, u"原文：英文"_s}));
    QCOMPARE(texts(dialog, u"translatedNote"_s), QStringList{u"以下为机器翻译，原文保留在卡片中"_s});
    QCOMPARE(texts(dialog, u"summary"_s), QStringList{u"晶圆厂扩产。"_s});
    QCOMPARE(texts(dialog, u"keyPoint"_s), QStringList{u"台积电产量上升"_s});
    QCOMPARE(texts(dialog, u"impact"_s), QStringList{u"价格下降"_s});

    const QWidget *original = dialog.findChild<QWidget *>(u"originalBlock"_s);
    QVERIFY(original);
    QVERIFY(labels(*original).contains(u"外文原文（英文）"_s));
    QCOMPARE(texts(*original, u"originalTitle"_s), QStringList{u"Chip Shortage Eases"_s});
    QCOMPARE(texts(*original, u"originalSummary"_s), QStringList{u"Foundries add capacity."_s});
    QCOMPARE(texts(*original, u"originalKeyPoint"_s), (QStringList{u"• TSMC output up"_s, u"• Lead times shorten"_s}));
    QCOMPARE(texts(*original, u"originalImpact"_s), QStringList{u"Prices fall"_s});
    for (const SelectableText *text : original->findChildren<SelectableText *>(u"originalTitle"_s))
        QCOMPARE(text->colour(), ink(Ink::Secondary));

    QCOMPARE(texts(dialog, u"notice"_s),
             QStringList{
                 u"内容由程序聚合公开信息并由 AI / 规则辅助提炼，可能存在误差；不构成投资建议，请以原始来源为准。"_s});
}

void ArticleDetailDialogTest::untranslatedItemShowsNoOriginalBlock()
{
    // A Chinese title replaces the title without any mark when the translation flag is off.
    const ArticleDetailDialog dialog(
        translatedItem().copyWith({.hasTranslation = false}).copyWith({.publishedDate = QString()}));
    QCOMPARE(dialog.windowTitle(), u"芯片短缺缓解"_s);
    QVERIFY(!dialog.findChild<QWidget *>(u"originalBlock"_s));
    QVERIFY(texts(dialog, u"translatedNote"_s).isEmpty());
    // No date chip for an empty date.
    QCOMPARE(chips(dialog), (QStringList{u"重要"_s, u"已核实·多信源"_s, u"置信度 88%"_s, u"原文：英文"_s}));
}

void ArticleDetailDialogTest::keyPointsAndImpactFallBackToTheSourceLanguage()
{
    const BriefItem noChinese = BriefItem().copyWith(
        {.keyPoints = QStringList{u"TSMC output up"_s}, .impact = u"Prices fall"_s, .hasTranslation = true});
    const ArticleDetailDialog dialog(noChinese);
    QCOMPARE(texts(dialog, u"keyPoint"_s), QStringList{u"TSMC output up"_s});
    // The impact shows under "影响" and again as received in the original block.
    QCOMPARE(texts(dialog, u"impact"_s), QStringList{u"Prices fall"_s});
    QCOMPARE(texts(dialog, u"originalImpact"_s), QStringList{u"Prices fall"_s});
    // The original block's heading and note show even with nothing else in it.
    QVERIFY(labels(dialog).contains(u"外文原文（中文）"_s));

    const ArticleDetailDialog bare(BriefItem{});
    QVERIFY(!labels(bare).contains(u"要点"_s));
    QVERIFY(!labels(bare).contains(u"影响"_s));
    QVERIFY(texts(bare, u"keyPoint"_s).isEmpty());
}

void ArticleDetailDialogTest::sourcesArePairedByPosition_data()
{
    QTest::addColumn<QStringList>("domains");
    QTest::addColumn<QStringList>("urls");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("more domains than addresses")
        << QStringList{u"a.com"_s, u"b.com"_s, u"c.com"_s} << QStringList{u"https://a.com/1"_s, u"https://b.com/2"_s}
        << QStringList{u"a.com  https://a.com/1"_s, u"b.com  https://b.com/2"_s, u"c.com"_s};
    QTest::newRow("addresses beyond the domains are not shown")
        << QStringList{u"a.com"_s} << QStringList{u"https://a.com/1"_s, u"https://x.com/9"_s}
        << QStringList{u"a.com  https://a.com/1"_s};
    QTest::newRow("addresses without domains") << QStringList{} << QStringList{u"https://a.com/1"_s} << QStringList{};
}

void ArticleDetailDialogTest::sourcesArePairedByPosition()
{
    QFETCH(QStringList, domains);
    QFETCH(QStringList, urls);
    QFETCH(QStringList, lines);

    const ArticleDetailDialog dialog(BriefItem().copyWith({.sourceDomains = domains, .sourceUrls = urls}));
    QCOMPARE(texts(dialog, u"sourceLine"_s), lines);
    for (const SelectableText *line : dialog.findChildren<SelectableText *>(u"sourceLine"_s))
        QCOMPARE(line->colour(), ink(Ink::Heading));
    const QLabel *none = dialog.findChild<QLabel *>(u"noSources"_s);
    QCOMPARE(none ? none->text() : QString(), lines.isEmpty() ? u"（后端未提供信源）"_s : QString());
}

void ArticleDetailDialogTest::textsAreSelectablePlainText()
{
    // Markup from the backend stays text; nothing opens a link.
    const ArticleDetailDialog dialog(
        BriefItem().copyWith({.summary = u"<b>粗体</b> <a href=\"https://x.com\">链接</a>"_s,
                              .sourceDomains = QStringList{u"x.com"_s},
                              .sourceUrls = QStringList{u"https://x.com/a"_s}}));
    QCOMPARE(texts(dialog, u"summary"_s), QStringList{u"<b>粗体</b> <a href=\"https://x.com\">链接</a>"_s});
    const QList<SelectableText *> all = dialog.findChildren<SelectableText *>();
    QVERIFY(all.size() >= 4);
    for (const SelectableText *text : all) {
        QVERIFY(text->isReadOnly());
        QCOMPARE(text->textInteractionFlags(), Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        QCOMPARE(label->textFormat(), Qt::PlainText);
}

void ArticleDetailDialogTest::shortItemFitsWithoutScrolling()
{
    ArticleDetailDialog dialog(translatedItem().copyWith({.hasTranslation = false}));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const auto *scroll = dialog.findChild<QScrollArea *>(u"content"_s);
    QCOMPARE(scroll->widget()->width(), ArticleDetailDialog::contentWidth);
    QCOMPARE(scroll->verticalScrollBar()->maximum(), 0);
}

void ArticleDetailDialogTest::escapeAndCloseButtonCloseIt_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Esc") << u"escape"_s;
    QTest::newRow("关闭") << u"button"_s;
    QTest::newRow("click beside it") << u"outside"_s;
}

void ArticleDetailDialogTest::escapeAndCloseButtonCloseIt()
{
    QFETCH(QString, how);
    QWidget window;
    window.resize(900, 700);
    window.show();
    auto *dialog = new ArticleDetailDialog(translatedItem(), &window);
    QSignalSpy finished(dialog, &QDialog::finished);
    DismissBarrier::open(dialog);
    QVERIFY(QTest::qWaitForWindowActive(dialog));

    if (how == u"escape"_s) {
        QTest::keyClick(dialog, Qt::Key_Escape);
    } else if (how == u"button"_s) {
        auto *close = dialog->findChild<QPushButton *>(u"close"_s);
        QCOMPARE(close->text(), u"关闭"_s);
        QTest::mouseClick(close, Qt::LeftButton);
    } else {
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
    }
    QCOMPARE(finished.size(), 1);
    QVERIFY(!dialog->isVisible());
}

QTEST_MAIN(ArticleDetailDialogTest)
#include "tst_article_detail_dialog.moc"
