#include "dialogs/article_detail/article_detail_dialog.h"
#include "pages/brief/brief_card_tile.h"
#include "pages/brief/brief_list_model.h"
#include "pages/settings/settings_row.h"
#include "shell/app_bar.h"

#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QListView>
#include <QToolTip>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

// What screen readers hear of the settings rows, an item's details and the app bar.
class ScreenReaderViewsTest final : public QObject
{
    Q_OBJECT

private slots:
    void settingsRowsAreButtonsOnlyWhenTappable_data();
    void settingsRowsAreButtonsOnlyWhenTappable();
    void detailsNameEveryTextAndExplainTheBadges();
    void cardBadgesExplainThemselvesInTooltips();
    void appBarTitleSaysItIsThePageTitle();
};

namespace {

QList<QAccessibleInterface *> shownTree(QWidget *root)
{
    QList<QAccessibleInterface *> all;
    QList<QAccessibleInterface *> pending{QAccessible::queryAccessibleInterface(root)};
    while (!pending.isEmpty()) {
        QAccessibleInterface *node = pending.takeFirst();
        if (node->state().invisible)
            continue;
        all.append(node);
        for (int i = 0; i < node->childCount(); ++i)
            pending.append(node->child(i));
    }
    return all;
}

} // namespace

void ScreenReaderViewsTest::settingsRowsAreButtonsOnlyWhenTappable_data()
{
    QTest::addColumn<bool>("tappable");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<bool>("pressable");

    QTest::newRow("tappable") << true << QAccessible::Button << true;
    QTest::newRow("not tappable") << false << QAccessible::StaticText << false;
}

void ScreenReaderViewsTest::settingsRowsAreButtonsOnlyWhenTappable()
{
    QFETCH(bool, tappable);
    QFETCH(QAccessible::Role, role);
    QFETCH(bool, pressable);

    SettingsRow row(IconShape::Clock, u"推送时间"_s);
    row.setSubtitle(u"每日推送日报的时间"_s);
    row.setValue(u"08:00"_s);
    row.setTappable(tappable);
    row.show();

    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&row);
    QCOMPARE(accessible->role(), role);
    QCOMPARE(accessible->text(QAccessible::Name), u"推送时间 每日推送日报的时间 08:00"_s);
    QCOMPARE(bool(accessible->state().focusable), pressable);
    QSignalSpy clicked(&row, &QAbstractButton::clicked);
    QCOMPARE(accessible->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()),
             pressable);
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(clicked.size(), pressable ? 1 : 0);
    // The row's icon decorates its title: no nameless image.
    for (QAccessibleInterface *node : shownTree(&row))
        QVERIFY(node->role() != QAccessible::Graphic);
}

void ScreenReaderViewsTest::detailsNameEveryTextAndExplainTheBadges()
{
    const BriefItem item = BriefItem().copyWith({
        .title = u"芯片短缺缓解"_s,
        .summary = u"晶圆厂扩产。"_s,
        .keyPoints = QStringList{u"台积电产量上升"_s},
        .sourceDomains = QStringList{u"reuters.com"_s},
        .verificationStatus = u"suspicious"_s,
        .confidence = 0.3,
        .isImportant = true,
    });
    ArticleDetailDialog dialog(item);
    dialog.show();

    QStringList badges;
    int texts = 0;
    for (QAccessibleInterface *node : shownTree(&dialog)) {
        const QString name = node->text(QAccessible::Name);
        if (node->role() == QAccessible::StaticText && node->object() && node->object()->inherits("CompactChip")) {
            badges.append(name);
            QVERIFY2(!node->text(QAccessible::Description).isEmpty(), qPrintable(name));
        }
        if (node->role() == QAccessible::EditableText) {
            ++texts;
            QVERIFY2(!name.isEmpty(), "a text block has no name");
            QCOMPARE(name, node->textInterface()->text(0, node->textInterface()->characterCount()));
        }
        if (node->state().focusable)
            QVERIFY2(!name.isEmpty(),
                     qPrintable(u"a focusable object has no name: "_s
                                + (node->object() ? node->object()->metaObject()->className() : "row")));
    }
    QCOMPARE(badges, (QStringList{u"重要"_s, u"存疑"_s, u"置信度 30%"_s}));
    QVERIFY(texts >= 4); // title, summary, key point, source, notice
}

void ScreenReaderViewsTest::cardBadgesExplainThemselvesInTooltips()
{
    const QList<BriefItem> items{BriefItem().copyWith({
        .title = u"芯片短缺缓解"_s,
        .summary = u"晶圆厂扩产。"_s,
        .verificationStatus = u"single_source"_s,
        .confidence = 0.9,
    })};
    BriefListModel model;
    model.setContent(items, {0});
    QListView view;
    view.setItemDelegate(new BriefCardTile(&view));
    view.setModel(&model);
    view.setResizeMode(QListView::Adjust);
    view.resize(520, 400);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    const QModelIndex card = model.index(1);
    QCOMPARE(card.data(Qt::AccessibleDescriptionRole).toString(),
             u"单信源·待复核：目前只有一个信源报道，还没有其他来源印证。\n"
             "置信度：对这条消息准确程度的估计，越高越可信。当前为高置信度，多方信息一致。"_s);

    const QRect row = view.visualRect(card);
    const BriefCardLayout layout(BriefCardContent(items[0]), row.width(), BriefCardFonts(view.font()));
    const auto tooltipAt = [&](QPoint inCard) {
        const QPoint at = row.topLeft() + inCard;
        QHelpEvent help(QEvent::ToolTip, at, view.viewport()->mapToGlobal(at));
        QApplication::sendEvent(view.viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    QCOMPARE(layout.chips().size(), 2);
    QCOMPARE(tooltipAt(layout.chips().at(0).rect.center()), layout.chips().at(0).look.description);
    QCOMPARE(tooltipAt(layout.chips().at(1).rect.center()),
             u"置信度：对这条消息准确程度的估计，越高越可信。当前为高置信度，多方信息一致。"_s);
    // Beside the badges, the card has no tooltip.
    tooltipAt(QPoint(row.width() - 4, layout.cardHeight() - 4));
    QTRY_VERIFY(!QToolTip::isVisible());
}

void ScreenReaderViewsTest::appBarTitleSaysItIsThePageTitle()
{
    AppBar bar;
    bar.setTitle(u"订阅管理"_s);
    const QLabel *title = bar.findChild<QLabel *>();
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(const_cast<QLabel *>(title));
    QCOMPARE(accessible->text(QAccessible::Name), u"订阅管理"_s);
    QCOMPARE(accessible->text(QAccessible::Description), u"页面标题"_s);
}

QTEST_MAIN(ScreenReaderViewsTest)
#include "tst_screen_reader_views.moc"
