// The second yardstick for start-up memory: the minimal window (as minimal_widgets.cpp) plus
// what Tidewell cannot do without, one HTTPS request to the same backend, trusting the same
// extra CA certificates the same way (parsed on a worker thread while the window is built),
// and one label of Chinese text from its answer (so a CJK font is loaded). The backend and
// the certificates come from the deployment settings named by TIDEWELL_DEPLOYMENT.
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QVBoxLayout>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);

    QFile settingsFile(qEnvironmentVariable("TIDEWELL_DEPLOYMENT"));
    if (!settingsFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "minimal_https_widgets: set TIDEWELL_DEPLOYMENT\n");
        return 2;
    }
    const QJsonObject settings = QJsonDocument::fromJson(settingsFile.readAll()).object();
    QString caFile = settings.value(QLatin1String("extra_ca_file")).toString();
    if (!caFile.isEmpty() && QFileInfo(caFile).isRelative())
        caFile = QFileInfo(settingsFile).absolutePath() + u'/' + caFile;
    QFuture<QList<QSslCertificate>> certificates = QtConcurrent::run([caFile] {
        QFile file(caFile);
        return file.open(QIODevice::ReadOnly) ? QSslCertificate::fromData(file.readAll(), QSsl::Pem)
                                              : QList<QSslCertificate>();
    });

    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal HTTPS"));
    auto *layout = new QVBoxLayout(&window);
    auto *answer = new QLabel(QStringLiteral("Tidewell"));
    layout->addWidget(answer);
    auto *list = new QListWidget;
    list->addItems({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
    layout->addWidget(list);
    window.move(10, 10);
    window.resize(1360, 860);
    window.show();

    // Today's brief without a token: the backend answers with its envelope and a Chinese message.
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificates(certificates.result());
    QNetworkRequest request(
        QUrl(settings.value(QLatin1String("backend_origin")).toString() + QStringLiteral("/api/v1/daily-brief")));
    request.setSslConfiguration(tls);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    QNetworkAccessManager network;
    QNetworkReply *reply = network.get(request);
    QObject::connect(reply, &QNetworkReply::finished, answer, [reply, answer] {
        const QJsonObject envelope = QJsonDocument::fromJson(reply->readAll()).object();
        answer->setText(envelope.value(QLatin1String("message")).toString(QStringLiteral("（没有回答）")));
        reply->deleteLater();
        // For the probe, which reads the memory once the label is shown.
        std::fprintf(stderr, "minimal: answer shown\n");
        std::fflush(stderr);
    });
    return application.exec();
}
