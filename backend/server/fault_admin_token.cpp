#include "server/fault_admin_token.h"

#include "server/api_request.h"
#include "store/random_ids.h"

#include <QDir>
#include <QFile>

#include <sodium.h>

#include <stdexcept>

namespace {
QString tokenFile(const QString &dataDir)
{
    return QDir(dataDir).filePath(FaultAdminToken::fileName);
}
} // namespace

FaultAdminToken FaultAdminToken::issue(const QString &dataDir)
{
    const QByteArray token = RandomIds::token().toLatin1();
    const QString path = tokenFile(dataDir);
    // Made anew, never opened as found: whatever stands at the path (a file someone else could
    // read, a link) goes, and the new file is created exclusively, owner-only from the start.
    QFile::remove(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner)
        || file.write(token + '\n') != token.size() + 1 || !file.flush())
        throw std::runtime_error(QString("cannot write " + path).toStdString());
    return FaultAdminToken(token);
}

void FaultAdminToken::withdraw(const QString &dataDir)
{
    QFile::remove(tokenFile(dataDir));
}

bool FaultAdminToken::isPresentedBy(const ApiRequest &request) const
{
    const QByteArray presented = request.bearerToken().value_or(QString()).toLatin1();
    return presented.size() == m_token.size()
           && sodium_memcmp(presented.constData(), m_token.constData(), size_t(m_token.size())) == 0;
}
