#include "core/onboarding_prefs.h"
#include "dialogs/welcome/welcome_dialog.h"
#include "dialogs/welcome/welcome_on_first_frame.h"
#include "style/theme.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

QString text(const QWidget *dialog, const QString &name)
{
    const QLabel *label = dialog->findChild<QLabel *>(name);
    return label ? label->text() : QString();
}

QStringList points(const QWidget *dialog)
{
    QStringList result;
    for (const QLabel *label : dialog->findChildren<QLabel *>(u"welcomePoint"_s))
        result.append(label->text());
    return result;
}

QPushButton *button(const QWidget *dialog, const QString &name)
{
    return dialog->findChild<QPushButton *>(name);
}

} // namespace

class WelcomeDialogTest final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The program's fonts: the sizes depend on them.
        Theme::apply(*qApp);
    }

    void init()
    {
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
        m_window = std::make_unique<QWidget>();
        m_window->resize(1000, 800);
        m_behind = new QPushButton(u"behind"_s, m_window.get());
        m_behind->setGeometry(10, 10, 120, 40);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup()
    {
        m_running.reset();
        m_window.reset();
    }

    void slidesShowTheirTexts_data()
    {
        QTest::addColumn<int>("nextClicks");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("points");
        QTest::addColumn<QString>("mainButton");
        QTest::addColumn<QString>("progressName");

        QTest::newRow("1 labels") << 0 << u"01 / 读日报"_s << u"先看标签，再看内容"_s
                                  << u"每天先看标签，再看内容。已核实的会写清依据，只有一家信源的也会坦白说。"_s
                                  << QStringList{u"已核实 · 多信源：两家以上独立媒体报了同一件事"_s,
                                                 u"单信源 · 待复核：只有一家，先当作未确认"_s,
                                                 u"点开卡片，能看到关键要点和原文出处"_s}
                                  << u"下一步"_s << u"第 1 / 3 页"_s;
        QTest::newRow("2 graph") << 1 << u"02 / 看谱系"_s << u"日报可以翻过来看结构"_s
                                 << u"右上角轻点一下，日报会翻成知识谱系，行业关系和发展脉络一眼就能看到。"_s
                                 << QStringList{u"点节点右侧的 + 展开，点节点本身看说明"_s, u"双指缩放，单指拖动"_s,
                                                u"顶部芯片只列你订阅的行业"_s}
                                 << u"下一步"_s << u"第 2 / 3 页"_s;
        QTest::newRow("3 subscriptions") << 2 << u"03 / 订阅与推送"_s << u"订阅决定日报里出现什么"_s
                                         << u"把关心的行业订阅上，日报会按主题排好；不订阅也能看全部，只是不分组。"_s
                                         << QStringList{u"订阅默认关闭，在「订阅管理」里打开"_s,
                                                        u"推送时间与时区在「我的」里改"_s,
                                                        u"不登录也能用，登录只用于跨设备同步"_s}
                                         << u"开始看日报"_s << u"第 3 / 3 页"_s;
    }

    void slidesShowTheirTexts()
    {
        QFETCH(int, nextClicks);
        WelcomeDialog *dialog = startTutorial();
        QVERIFY(dialog);
        QCOMPARE(button(dialog, u"welcomeSkip"_s)->text(), u"稍后再看"_s);
        QCOMPARE(text(dialog, u"welcomeHint"_s), u"随时可以在「我的」里重看"_s);
        QSignalSpy finished(dialog, &QDialog::finished);
        for (int i = 0; i < nextClicks; ++i)
            QTest::mouseClick(button(dialog, u"welcomeNext"_s), Qt::LeftButton);

        QCOMPARE(finished.size(), 0);
        QCOMPARE(dialog->slideIndex(), nextClicks);
        QTEST(text(dialog, u"welcomeStep"_s), "step");
        QTEST(text(dialog, u"welcomeTitle"_s), "title");
        QTEST(text(dialog, u"welcomeBody"_s), "body");
        QTEST(points(dialog), "points");
        QTEST(button(dialog, u"welcomeNext"_s)->text(), "mainButton");
        QTEST(dialog->findChild<QWidget *>(u"welcomeProgress"_s)->accessibleName(), "progressName");
        const QLabel *badge = dialog->findChild<QLabel *>(u"welcomeBadge"_s);
        QVERIFY(!badge->pixmap().isNull());
        QVERIFY(!QFile::exists(prefs().file()));
    }

    void everyWayOfClosingMarksItSeen_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("nextClicks");
        QTest::addColumn<bool>("emptyMarkerBefore");
        QTest::newRow("开始看日报 on slide 3") << u"next"_s << 2 << false;
        QTest::newRow("稍后再看 on slide 1") << u"skip"_s << 0 << false;
        QTest::newRow("稍后再看 on slide 3") << u"skip"_s << 2 << false;
        QTest::newRow("Esc on slide 2") << u"escape"_s << 1 << false;
        QTest::newRow("window closed") << u"close"_s << 0 << false;
        QTest::newRow("opened again: marker rewritten") << u"skip"_s << 0 << true;
    }

    void everyWayOfClosingMarksItSeen()
    {
        QFETCH(QString, how);
        QFETCH(int, nextClicks);
        QFETCH(bool, emptyMarkerBefore);
        if (emptyMarkerBefore)
            QVERIFY(writeAll(prefs().file(), QByteArray()));
        WelcomeDialog *dialog = startTutorial();
        QVERIFY(dialog);
        QPointer<WelcomeDialog> guard(dialog);
        QSignalSpy finished(dialog, &QDialog::finished);
        for (int i = 0; i < nextClicks; ++i)
            QTest::mouseClick(button(dialog, u"welcomeNext"_s), Qt::LeftButton);
        QVERIFY(!m_running->isReady());
        QVERIFY(readAll(prefs().file()) != QByteArray("1"));

        if (how == u"next"_s)
            QTest::mouseClick(button(dialog, u"welcomeNext"_s), Qt::LeftButton);
        else if (how == u"skip"_s)
            QTest::mouseClick(button(dialog, u"welcomeSkip"_s), Qt::LeftButton);
        else if (how == u"escape"_s)
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            dialog->close();

        QCOMPARE(finished.size(), 1);
        QVERIFY(!dialog->isVisible());
        QVERIFY(m_running->isReady());
        QCOMPARE(readAll(prefs().file()), QByteArray("1"));
        // Not kept around once closed.
        QTRY_VERIFY(!guard);
    }

    void keyboardAloneWalksThroughIt()
    {
        WelcomeDialog *dialog = startTutorial();
        QVERIFY(dialog);
        // Active by itself, not only through its window (which qWaitForWindowActive accepts).
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(dialog));
        QPushButton *next = button(dialog, u"welcomeNext"_s);
        QPushButton *skip = button(dialog, u"welcomeSkip"_s);
        QCOMPARE(QApplication::focusWidget(), next);

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(dialog->slideIndex(), 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(dialog->slideIndex(), 2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), skip);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);

        QVERIFY(m_running->isReady());
        QCOMPARE(readAll(prefs().file()), QByteArray("1"));
    }

    void aClickBesideItDoesNothing()
    {
        WelcomeDialog *dialog = startTutorial();
        QVERIFY(dialog);
        QSignalSpy finished(dialog, &QDialog::finished);
        QSignalSpy behindClicked(m_behind, &QPushButton::clicked);

        QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, m_behind->geometry().center());
        QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, QPoint(900, 700));

        QCOMPARE(behindClicked.size(), 0);
        QCOMPARE(finished.size(), 0);
        QVERIFY(dialog->isVisible());
        QVERIFY(!QFile::exists(prefs().file()));
    }

    void fitsItsWindow_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("roomy window: 560 wide, all of it shown") << QSize(1000, 900) << 560 << false;
        QTest::newRow("small window: side and top margins kept") << QSize(420, 320) << 420 - 48 << true;
    }

    void fitsItsWindow()
    {
        QFETCH(QSize, window);
        QFETCH(int, width);
        QFETCH(bool, scrolls);
        m_window->resize(window);
        WelcomeDialog *dialog = startTutorial();
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QCOMPARE(dialog->width(), width);
        QVERIFY(dialog->height() <= window.height() - 80);
        const QScrollBar *bar = dialog->findChild<QScrollArea *>()->verticalScrollBar();
        QCOMPARE(bar->maximum() > 0, scrolls);
        // Every slide fits the same size: the dialog does not jump while reading.
        const QSize size = dialog->size();
        QTest::mouseClick(button(dialog, u"welcomeNext"_s), Qt::LeftButton);
        QTest::mouseClick(button(dialog, u"welcomeNext"_s), Qt::LeftButton);
        QCOMPARE(dialog->size(), size);
    }

    void opensOnceAfterTheFirstFrameOnScreen_data()
    {
        QTest::addColumn<QString>("marker");
        QTest::addColumn<bool>("opens");
        QTest::newRow("no marker") << u"none"_s << true;
        QTest::newRow("marker present") << u"present"_s << false;
        QTest::newRow("marker cannot be written") << u"blocked"_s << true;
    }

    void opensOnceAfterTheFirstFrameOnScreen()
    {
        QFETCH(QString, marker);
        QFETCH(bool, opens);
        if (marker == u"present"_s)
            QVERIFY(writeAll(prefs().file(), QByteArray()));
        // A file where the data folder belongs: the marker is never written.
        const QString folder = marker == u"blocked"_s ? m_dir->filePath(u"blocked"_s) : m_dir->path();
        if (marker == u"blocked"_s)
            QVERIFY(writeAll(folder, "x"));

        QWidget root;
        root.resize(800, 600);
        new QVBoxLayout(&root);
        WelcomeOnFirstFrame::install(&root, OnboardingPrefs(folder));

        // A frame rendered while the window is hidden does not count.
        QImage offScreen(root.size(), QImage::Format_ARGB32_Premultiplied);
        root.render(&offScreen);
        QCoreApplication::sendPostedEvents();
        QVERIFY(!root.findChild<WelcomeDialog *>());

        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        QCoreApplication::sendPostedEvents();
        WelcomeDialog *dialog = root.findChild<WelcomeDialog *>();
        QCOMPARE(dialog != nullptr, opens);
        if (!dialog)
            return;
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
        QCOMPARE(dialog->slideIndex(), 0);
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTRY_VERIFY(!root.findChild<WelcomeDialog *>());
        QCOMPARE(OnboardingPrefs(folder).hasSeen(), marker != u"blocked"_s);

        // Later frames, even after hiding and showing again, open nothing.
        root.hide();
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        root.repaint();
        QCoreApplication::sendPostedEvents();
        QVERIFY(!root.findChild<WelcomeDialog *>());
    }

private:
    OnboardingPrefs prefs() const { return OnboardingPrefs(m_dir->path()); }

    static QByteArray readAll(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static bool writeAll(const QString &path, const QByteArray &content)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    }

    // Starts the tutorial over the window as the program does; the open dialog.
    WelcomeDialog *startTutorial()
    {
        m_running.emplace(showWelcomeDialog(m_window.get(), prefs()));
        return m_window->findChild<WelcomeDialog *>();
    }

    std::optional<QTemporaryDir> m_dir;
    std::unique_ptr<QWidget> m_window;
    QPushButton *m_behind = nullptr;
    std::optional<QCoro::Task<void>> m_running;
};

QTEST_MAIN(WelcomeDialogTest)
#include "tst_welcome_dialog.moc"
