#pragma once

#include <QByteArray>
#include <QIODevice>

// A request body that can be read once and never rewound. Qt's HTTP layer sends a request
// again when the connection closes before any byte of the answer, which for a POST may act
// twice at the backend (a second registration, a second password change with the old
// password). Given this body, Qt cannot rewind it and fails the request instead
// (QNetworkReply::ContentReSendError), which the client reports as an unknown outcome.
class OneShotUploadDevice final : public QIODevice
{
    Q_OBJECT

public:
    explicit OneShotUploadDevice(QByteArray body, QObject *parent = nullptr);

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;
    qint64 size() const override { return m_body.size(); }
    bool reset() override { return false; }
    bool seek(qint64) override { return false; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_body;
    qint64 m_read = 0;
};
