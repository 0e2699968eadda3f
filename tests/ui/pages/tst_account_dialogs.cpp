#include "pages/settings/auth_dialog.h"
#include "pages/settings/busy_button.h"
#include "pages/settings/change_password_dialog.h"
#include "widgets/dismiss_barrier.h"

#include "backend_on_test_server.h"
#include "coro_test.h"

#include <QAccessible>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

QJsonObject session(const QString &email)
{
    return {{"access_token", "email-token"}, {"user", QJsonObject{{"id", "u1"}, {"email", email}}}};
}

QLineEdit *field(const QDialog *dialog, const QString &name)
{
    return dialog->findChild<QLineEdit *>(name);
}

QString shownError(const QDialog *dialog)
{
    const QLabel *error = dialog->findChild<QLabel *>(u"formError"_s);
    return error->isVisibleTo(dialog) ? error->text() : QString();
}

} // namespace

class AccountDialogsTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<BackendOnTestServer> backend;
    std::unique_ptr<QWidget> window;

    template<typename D>
    D *open()
    {
        auto *dialog = new D(backend->api, window.get());
        DismissBarrier::open(dialog);
        return dialog;
    }

private slots:
    void init()
    {
        backend = std::make_unique<BackendOnTestServer>();
        window = std::make_unique<QWidget>();
        window->resize(900, 700);
        window->show();
    }

    void cleanup()
    {
        window.reset();
        backend.reset();
    }

    void signInChecksInOrder_data()
    {
        QTest::addColumn<bool>("registering");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<std::optional<QString>>("message");
        const auto none = std::optional<QString>();
        QTest::newRow("no @") << false << u"user.example.com"_s << u"x"_s << std::optional(u"请输入有效邮箱地址"_s);
        QTest::newRow("no dot") << false << u"user@example"_s << u""_s << std::optional(u"请输入有效邮箱地址"_s);
        QTest::newRow("the only dot before the @") << false << u"first.last@example"_s << u"x"_s << none;
        QTest::newRow("spaces around the address") << false << u"  a@b.cn  "_s << u"x"_s << none;
        QTest::newRow("no password") << false << u"a@b.cn"_s << u""_s << std::optional(u"请输入密码"_s);
        QTest::newRow("sign-in takes any password") << false << u"a@b.cn"_s << u"1"_s << none;
        QTest::newRow("register: short") << true << u"a@b.cn"_s << u"1"_s << std::optional(u"密码至少 8 位"_s);
        QTest::newRow("register: letters only")
            << true << u"a@b.cn"_s << u"abcdefgh"_s << std::optional(u"密码需同时包含字母和数字"_s);
        QTest::newRow("register: digits only")
            << true << u"a@b.cn"_s << u"12345678"_s << std::optional(u"密码需同时包含字母和数字"_s);
        QTest::newRow("register: fine") << true << u"a@b.cn"_s << u"abcd1234"_s << none;
        QTest::newRow("register: seven letters and digits")
            << true << u"a@b.cn"_s << u"abc1234"_s << std::optional(u"密码至少 8 位"_s);
    }

    void signInChecksInOrder()
    {
        QFETCH(bool, registering);
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(std::optional<QString>, message);
        auto *dialog = open<AuthDialog>();
        if (registering)
            dialog->toggleMode();
        field(dialog, u"authEmail"_s)->setText(email);
        field(dialog, u"authPassword"_s)->setText(password);
        QCOMPARE(dialog->validate(), message);
    }

    void signInSendsTheTextsAsTypedAndClosesOnSuccess()
    {
        backend->server.on("POST", "/auth/login", ScriptedResponse::error(401, 4011, u"邮箱或密码错误"_s));
        backend->server.on("POST", "/auth/login", ScriptedResponse::ok(session(u"a@b.cn"_s)));
        auto *dialog = open<AuthDialog>();
        QSignalSpy finished(dialog, &QDialog::finished);
        QSignalSpy redrawn(dialog, &AuthDialog::redrawn);
        QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget() : dialog->focusWidget(),
                 field(dialog, u"authEmail"_s));
        field(dialog, u"authEmail"_s)->setText(u" A@B.cn "_s);
        field(dialog, u"authPassword"_s)->setText(u" pass "_s);

        // Enter in the password field submits; the backend refuses.
        QTest::keyClick(field(dialog, u"authPassword"_s), Qt::Key_Return);
        QVERIFY(dialog->isBusy());
        QVERIFY(!field(dialog, u"authEmail"_s)->isEnabled());
        QVERIFY(dialog->findChild<BusyButton *>()->isBusy());
        QVERIFY(redrawn.wait());
        QCOMPARE(shownError(dialog), u"邮箱或密码错误"_s);
        QCOMPARE(field(dialog, u"authPassword"_s)->text(), u" pass "_s);
        QCOMPARE(finished.size(), 0);
        QCOMPARE(QJsonDocument::fromJson(backend->server.requests().constFirst().body).object(),
                 (QJsonObject{{"email", "a@b.cn"}, {"password", " pass "}}));

        // Again: signed in, the dialog closes accepted and forgets what was typed.
        QTest::mouseClick(dialog->findChild<BusyButton *>(), Qt::LeftButton);
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished.constFirst().constFirst().toInt(), int(QDialog::Accepted));
        QVERIFY(backend->api.session());
        QVERIFY(field(dialog, u"authPassword"_s)->text().isEmpty());
    }

    void switchingModesKeepsTheTextsAndClearsTheError()
    {
        auto *dialog = open<AuthDialog>();
        field(dialog, u"authEmail"_s)->setText(u"no-at"_s);
        field(dialog, u"authPassword"_s)->setText(u"secret1"_s);
        field(dialog, u"authDisplayName"_s)->setText(u"小林"_s);
        await(dialog->submit());
        QCOMPARE(shownError(dialog), u"请输入有效邮箱地址"_s);
        QVERIFY(backend->server.requests().isEmpty());
        QVERIFY(!field(dialog, u"authDisplayName"_s)->isVisibleTo(dialog));

        QTest::mouseClick(dialog->findChild<QPushButton *>(u"authToggleMode"_s), Qt::LeftButton);
        QCOMPARE(dialog->windowTitle(), u"注册账号"_s);
        QCOMPARE(shownError(dialog), QString());
        QVERIFY(field(dialog, u"authDisplayName"_s)->isVisibleTo(dialog));
        QCOMPARE(field(dialog, u"authPassword"_s)->placeholderText(), u"至少 8 位，含字母和数字"_s);
        QCOMPARE(dialog->findChild<BusyButton *>()->text(), u"注册并登录"_s);
        dialog->toggleMode();
        QCOMPARE(dialog->windowTitle(), u"登录账号"_s);
        QCOMPARE(field(dialog, u"authDisplayName"_s)->text(), u"小林"_s);
        QCOMPARE(field(dialog, u"authPassword"_s)->text(), u"secret1"_s);
    }

    void secretsShowDotsAndScreenReadersNeverHearThem()
    {
        auto *dialog = open<AuthDialog>();
        QLineEdit *password = field(dialog, u"authPassword"_s);
        password->setText(u"abc"_s);
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        QCOMPARE(password->displayText(), u"•••"_s);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(password);
        QVERIFY(!accessible->text(QAccessible::Value).contains(u"abc"_s));
        QCOMPARE(accessible->text(QAccessible::Name), u"密码"_s);
    }

    void changePasswordChecksInOrder_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<std::optional<QString>>("message");
        QTest::newRow("no current password first")
            << QString() << u"x"_s << u"y"_s << std::optional(u"请输入当前密码"_s);
        QTest::newRow("seven characters")
            << u"old"_s << u"abc1234"_s << u"other"_s << std::optional(u"新密码至少 8 位"_s);
        QTest::newRow("no digit") << u"old"_s << u"abcdefgh"_s << u"abcdefgh"_s
                                  << std::optional(u"新密码需同时包含字母和数字"_s);
        QTest::newRow("same as the current one")
            << u"abcd1234"_s << u"abcd1234"_s << u"abcd1234"_s << std::optional(u"新密码不能与当前密码相同"_s);
        QTest::newRow("confirmation differs")
            << u"old"_s << u"abcd1234"_s << u"abcd12345"_s << std::optional(u"两次输入的新密码不一致"_s);
        QTest::newRow("spaces count") << u"abcd1234"_s << u"abcd1234 "_s << u"abcd1234 "_s << std::optional<QString>();
    }

    void changePasswordChecksInOrder()
    {
        QFETCH(QString, current);
        QFETCH(QString, next);
        QFETCH(QString, confirmation);
        QFETCH(std::optional<QString>, message);
        auto *dialog = open<ChangePasswordDialog>();
        field(dialog, u"currentPassword"_s)->setText(current);
        field(dialog, u"newPassword"_s)->setText(next);
        field(dialog, u"confirmNewPassword"_s)->setText(confirmation);
        QCOMPARE(dialog->validate(), message);
    }

    void aRejectedCurrentPasswordIsShownAndTheSessionStays()
    {
        int unauthorizedCalls = 0;
        backend->client.setOnUnauthorized([&unauthorizedCalls]() -> QCoro::Task<void> {
            ++unauthorizedCalls;
            co_return;
        });
        backend->server.on("POST", "/auth/me/password", ScriptedResponse::error(401, 4012, u"当前密码不正确"_s));
        auto *dialog = open<ChangePasswordDialog>();
        QSignalSpy finished(dialog, &QDialog::finished);
        field(dialog, u"currentPassword"_s)->setText(u" old "_s);
        field(dialog, u"newPassword"_s)->setText(u"abcd1234"_s);
        field(dialog, u"confirmNewPassword"_s)->setText(u"abcd1234"_s);
        QTest::keyClick(field(dialog, u"confirmNewPassword"_s), Qt::Key_Return);
        QSignalSpy redrawn(dialog, &ChangePasswordDialog::redrawn);
        QVERIFY(redrawn.wait());

        QCOMPARE(shownError(dialog), u"当前密码不正确"_s);
        QCOMPARE(finished.size(), 0);
        QCOMPARE(unauthorizedCalls, 0);
        QVERIFY(backend->client.hasToken());
        QCOMPARE(QJsonDocument::fromJson(backend->server.requests().constFirst().body).object(),
                 (QJsonObject{{"current_password", " old "}, {"new_password", "abcd1234"}}));
        QCOMPARE(field(dialog, u"currentPassword"_s)->text(), u" old "_s);
    }

    // Closed while its request runs, a dialog would hide the outcome: an account signed in
    // behind the page's back, a password changed without a word.
    void nothingClosesADialogWhileItsRequestRuns_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("how");
        for (const char *kind : {"sign-in", "registration", "change password"}) {
            QTest::addRow("%s: Esc", kind) << QString::fromLatin1(kind) << u"esc"_s;
            QTest::addRow("%s: click beside", kind) << QString::fromLatin1(kind) << u"beside"_s;
            QTest::addRow("%s: close box", kind) << QString::fromLatin1(kind) << u"close"_s;
        }
    }

    void nothingClosesADialogWhileItsRequestRuns()
    {
        QFETCH(QString, kind);
        QFETCH(QString, how);
        const bool signIn = kind != u"change password";
        const QString path = kind == u"sign-in"        ? u"/auth/login"_s
                             : kind == u"registration" ? u"/auth/register"_s
                                                       : u"/auth/me/password"_s;
        backend->server.on("POST", path, ScriptedResponse::with(ScriptedResponse::Action::Hold));
        CredentialDialog *dialog = nullptr;
        if (signIn) {
            auto *auth = open<AuthDialog>();
            if (kind == u"registration")
                auth->toggleMode();
            QCOMPARE(auth->isRegisterMode(), kind == u"registration");
            field(auth, u"authEmail"_s)->setText(u"a@b.cn"_s);
            field(auth, u"authPassword"_s)->setText(u"secret12"_s);
            dialog = auth;
        } else {
            dialog = open<ChangePasswordDialog>();
            field(dialog, u"currentPassword"_s)->setText(u"old secret1"_s);
            field(dialog, u"newPassword"_s)->setText(u"abcd1234"_s);
            field(dialog, u"confirmNewPassword"_s)->setText(u"abcd1234"_s);
        }
        QSignalSpy finished(dialog, &QDialog::finished);
        QSignalSpy arrived(&backend->server, &TestHttpServer::requestReceived);
        QTest::mouseClick(dialog->findChild<BusyButton *>(), Qt::LeftButton);
        QVERIFY(arrived.wait());
        QCOMPARE(backend->server.requestsTo("POST", path).size(), 1);
        QVERIFY(dialog->isBusy());
        if (signIn) // the other mode would show fields the running request does not hold
            QVERIFY(!dialog->findChild<QPushButton *>(u"authToggleMode"_s)->isEnabled());

        if (how == u"esc") {
            QTest::keyClick(dialog, Qt::Key_Escape);
        } else if (how == u"beside") {
            auto *barrier = window->findChild<DismissBarrier *>();
            QVERIFY(barrier);
            QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(5, 5));
        } else {
            dialog->close();
        }
        QVERIFY(dialog->isVisible());
        QCOMPARE(finished.size(), 0);

        // The answer still arrives where it belongs, and only then does the dialog close.
        const ScriptedResponse answer = kind == u"sign-in" ? ScriptedResponse::ok(session(u"a@b.cn"_s))
                                        : kind == u"registration"
                                            ? ScriptedResponse::ok(session(u"a@b.cn"_s), 201)
                                            : ScriptedResponse::ok(QJsonObject{{"changed", true}});
        QVERIFY(backend->server.answerHeld(0, answer));
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished.constFirst().constFirst().toInt(), int(QDialog::Accepted));

        // Not busy, Esc rejects as before.
        auto *next = open<ChangePasswordDialog>();
        QSignalSpy rejected(next, &QDialog::rejected);
        QTest::keyClick(next, Qt::Key_Escape);
        QCOMPARE(rejected.size(), 1);
    }
};

QTEST_MAIN(AccountDialogsTest)
#include "tst_account_dialogs.moc"
