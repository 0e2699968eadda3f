#include "widgets/brief_card_content.h"
#include "widgets/compact_chip.h"
#include "widgets/important_chip.h"
#include "widgets/item_list_accessible.h"
#include "widgets/placeholder_view.h"
#include "widgets/verification_chip.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

// What screen readers get from the shared widgets: badges read as explained text, list rows
// that open as a click does, placeholders without nameless pictures.
class AccessibleWidgetsTest final : public QObject
{
    Q_OBJECT

private slots:
    void badgesAreTextThatSaysWhatTheyMean_data();
    void badgesAreTextThatSaysWhatTheyMean();
    void rowsReadTheirTextsAndPressLikeAClick();
    void rowsFollowTheModel();
    void onlyTheCurrentRowOfAFocusedListIsFocused();
    void placeholdersHoldNoNamelessPicture();
};

namespace {

// A list of three rows with texts for screen readers, in a window beside a text field.
struct ListFixture
{
    ListFixture()
    {
        for (const QString &text : {u"甲"_s, u"乙"_s, u"丙"_s}) {
            auto *row = new QStandardItem(text);
            row->setData(QString(text + u"\n详情"_s), Qt::AccessibleTextRole);
            row->setData(QString(u"说明"_s + text), Qt::AccessibleDescriptionRole);
            row->setEditable(false);
            model.appendRow(row);
        }
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        layout->addWidget(list);
        list->setModel(&model);
        // Naming the view first makes Qt's own interface for it, which install replaces.
        list->setAccessibleName(u"条目"_s);
        ItemListAccessible::install(list);
        window.resize(300, 300);
        window.show();
    }

    QAccessibleInterface *rows() const { return QAccessible::queryAccessibleInterface(list); }

    QWidget window;
    QLineEdit *field = new QLineEdit;
    QListView *list = new QListView;
    QStandardItemModel model;
};

} // namespace

void AccessibleWidgetsTest::badgesAreTextThatSaysWhatTheyMean_data()
{
    QTest::addColumn<std::shared_ptr<CompactChip>>("chip");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("meaning");

    const auto status = [](const char *text) { return std::make_shared<VerificationChip>(QString::fromLatin1(text)); };
    const auto confidence = [](double value) {
        return std::make_shared<CompactChip>(BriefCardContent::confidenceLook(value));
    };
    QTest::newRow("important") << std::shared_ptr<CompactChip>(std::make_shared<ImportantChip>()) << u"重要"_s
                               << u"重要：这条消息影响面大，建议优先阅读。"_s;
    QTest::newRow("verified") << std::shared_ptr<CompactChip>(status("verified")) << u"已核实·多信源"_s
                              << u"已核实·多信源：多个相互独立的信源都报道了这件事，内容已交叉核对。"_s;
    QTest::newRow("single source") << std::shared_ptr<CompactChip>(status("single_source")) << u"单信源·待复核"_s
                                   << u"单信源·待复核：目前只有一个信源报道，还没有其他来源印证。"_s;
    QTest::newRow("suspicious") << std::shared_ptr<CompactChip>(status("suspicious")) << u"存疑"_s
                                << u"存疑：信源之间说法矛盾或来源不可靠，请谨慎看待。"_s;
    QTest::newRow("other text reads as pending") << std::shared_ptr<CompactChip>(status("Verified")) << u"待确认"_s
                                                 << u"待确认：核实还没有结果，暂时无法判断真伪。"_s;
    QTest::newRow("high confidence from 80%")
        << std::shared_ptr<CompactChip>(confidence(0.795)) << u"置信度 80%"_s
        << u"置信度：对这条消息准确程度的估计，越高越可信。当前为高置信度，多方信息一致。"_s;
    QTest::newRow("medium confidence")
        << std::shared_ptr<CompactChip>(confidence(0.79)) << u"置信度 79%"_s
        << u"置信度：对这条消息准确程度的估计，越高越可信。当前为中等置信度，部分细节有待印证。"_s;
    QTest::newRow("low confidence below 50%")
        << std::shared_ptr<CompactChip>(confidence(0.494)) << u"置信度 49%"_s
        << u"置信度：对这条消息准确程度的估计，越高越可信。当前为低置信度，请以原始来源为准。"_s;
}

void AccessibleWidgetsTest::badgesAreTextThatSaysWhatTheyMean()
{
    QFETCH(std::shared_ptr<CompactChip>, chip);
    QFETCH(QString, name);
    QFETCH(QString, meaning);

    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(chip.get());
    QCOMPARE(accessible->role(), QAccessible::StaticText);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(accessible->text(QAccessible::Description), meaning);
    QCOMPARE(chip->toolTip(), meaning);
}

void AccessibleWidgetsTest::rowsReadTheirTextsAndPressLikeAClick()
{
    ListFixture f;
    QAccessibleInterface *rows = f.rows();
    QCOMPARE(rows->role(), QAccessible::List);
    QCOMPARE(rows->text(QAccessible::Name), u"条目"_s);
    QCOMPARE(rows->childCount(), 3);

    QAccessibleInterface *second = rows->child(1);
    QCOMPARE(second->role(), QAccessible::ListItem);
    QCOMPARE(second->text(QAccessible::Name), u"乙\n详情"_s);
    QCOMPARE(second->text(QAccessible::Description), u"说明乙"_s);
    QCOMPARE(second->parent(), rows);
    QCOMPARE(rows->indexOfChild(second), 1);
    QCOMPARE(rows->child(1), second); // the same object while the row stays

    QSignalSpy clicked(f.list, &QAbstractItemView::clicked);
    QAccessibleActionInterface *actions = second->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(clicked.at(0).at(0).toModelIndex().row(), 1);
    QCOMPARE(f.list->currentIndex().row(), 1);
}

void AccessibleWidgetsTest::rowsFollowTheModel()
{
    ListFixture f;
    QAccessibleInterface *rows = f.rows();
    const QString before = rows->child(0)->text(QAccessible::Name);
    f.model.removeRow(0);
    QCOMPARE(rows->childCount(), 2);
    QVERIFY(rows->child(0)->isValid());
    QCOMPARE(rows->child(0)->text(QAccessible::Name), u"乙\n详情"_s);
    QVERIFY(rows->child(0)->text(QAccessible::Name) != before);
    QCOMPARE(rows->child(2), nullptr);
}

void AccessibleWidgetsTest::onlyTheCurrentRowOfAFocusedListIsFocused()
{
    ListFixture f;
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    f.list->setFocus();
    f.list->setCurrentIndex(f.model.index(0, 0));
    QTRY_VERIFY(f.list->hasFocus());
    QAccessibleInterface *rows = f.rows();
    QVERIFY(rows->child(0)->state().focused);
    QVERIFY(!rows->child(1)->state().focused);
    QCOMPARE(rows->focusChild(), rows->child(0));

    // The row stays current, but the keyboard is elsewhere.
    f.field->setFocus();
    QTRY_VERIFY(f.field->hasFocus());
    QVERIFY(!rows->child(0)->state().focused);
    QCOMPARE(rows->focusChild(), nullptr);
}

void AccessibleWidgetsTest::placeholdersHoldNoNamelessPicture()
{
    PlaceholderView view;
    view.setIcon(QIcon(QPixmap(8, 8)));
    view.setHeading(u"没加载出来"_s);
    view.addFilledButton(u"重试"_s);
    view.show();

    QList<QAccessibleInterface *> pending{QAccessible::queryAccessibleInterface(&view)};
    int read = 0;
    while (!pending.isEmpty()) {
        QAccessibleInterface *node = pending.takeFirst();
        if (node->state().invisible)
            continue;
        ++read;
        QVERIFY2(node->role() != QAccessible::Graphic, "a picture is exposed as an image");
        if (node->state().focusable)
            QVERIFY2(!node->text(QAccessible::Name).isEmpty(), "a focusable object has no name");
        for (int i = 0; i < node->childCount(); ++i)
            pending.append(node->child(i));
    }
    QVERIFY(read >= 3);
}

QTEST_MAIN(AccessibleWidgetsTest)
#include "tst_accessible_widgets.moc"
