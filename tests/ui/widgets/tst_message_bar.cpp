#include "widgets/message_bar.h"

#include <QAccessible>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <QLabel>
#include <QVBoxLayout>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

struct Announcement
{
    QAccessible::Event type;
    QAccessible::Role role;
    QString name;
};

QList<Announcement> announcements;

void recordAnnouncement(QAccessibleEvent *event)
{
    if (QAccessibleInterface *target = event->accessibleInterface())
        announcements.append({event->type(), target->role(), target->text(QAccessible::Name)});
}

} // namespace

class MessageBarTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QWidget> window;
    QLabel *inner = nullptr;
    QLabel *other = nullptr;

private slots:
    void init()
    {
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        inner = new QLabel(QStringLiteral("页面"));
        other = new QLabel(QStringLiteral("另一部分"));
        layout->addWidget(inner);
        layout->addWidget(other);
        window->resize(800, 600);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void cleanup() { window.reset(); }

    void oneBarPerWindowShowsTheNewestMessage()
    {
        QCOMPARE(MessageBar::of(inner), nullptr);
        MessageBar *first = MessageBar::show(inner, QStringLiteral("无法打开原文链接（地址为空或不受支持）"));
        MessageBar *second = MessageBar::show(other, QStringLiteral("即将推出"));

        QCOMPARE(first, second);
        QCOMPARE(MessageBar::of(inner), first);
        QCOMPARE(window->findChildren<MessageBar *>().size(), 1);
        QCOMPARE(second->text(), QStringLiteral("即将推出"));
        QVERIFY(second->isVisible());
        // At the bottom of the window, centred, inside it.
        const QRect bar = second->geometry();
        QVERIFY(window->rect().contains(bar));
        QVERIFY(window->height() - bar.bottom() < 40);
        QVERIFY(std::abs(bar.center().x() - window->rect().center().x()) <= 1);

        // It follows the window's size.
        window->resize(500, 400);
        QTRY_VERIFY(second->geometry().bottom() < 400 && second->geometry().right() < 500);
    }

    void aMessageLeavesWhenItsTimeIsUpAndANewOneRestartsIt()
    {
        MessageBar *bar = MessageBar::show(inner, QStringLiteral("第一条"), 50ms);
        MessageBar::show(inner, QStringLiteral("第二条"), 1min);
        // The bar of another window, shown later for longer: once it has gone, the first
        // message's time is past.
        QWidget elsewhere;
        MessageBar *later = MessageBar::show(&elsewhere, QStringLiteral("另一个窗口"), 100ms);
        QTRY_VERIFY(later->isHidden());
        QVERIFY(bar->isVisible());
        MessageBar::show(inner, QStringLiteral("第三条"), 50ms);
        QTRY_VERIFY(!bar->isVisible());
    }

    void screenReadersAreToldEachMessage()
    {
        announcements.clear();
        // As if a screen reader were running: only then are accessibility events sent.
        QPlatformAccessibility *platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
        QVERIFY(platform);
        platform->setActive(true);
        QAccessible::installUpdateHandler(recordAnnouncement);
        MessageBar::show(inner, QStringLiteral("已复制"));
        QAccessible::installUpdateHandler(nullptr);

        const auto alert = std::find_if(announcements.cbegin(), announcements.cend(),
                                        [](const Announcement &a) { return a.type == QAccessible::Alert; });
        QVERIFY(alert != announcements.cend());
        QCOMPARE(alert->role, QAccessible::AlertMessage);
        QCOMPARE(alert->name, QStringLiteral("已复制"));
    }
};

QTEST_MAIN(MessageBarTest)
#include "tst_message_bar.moc"
