#pragma once

#include <QByteArray>
#include <QString>

// The local name of an account, for the folders that keep its data on this computer: a hash of
// the account's identity (the device id of the device account, the user id of an e-mail
// account), so that the folder names say nothing about the account and nothing the backend
// sends decides a path. Two accounts never share a key: the kind of account is hashed too.
class AccountKey final
{
public:
    static constexpr qsizetype kSize = 16; // bytes of the hash kept

    // An empty identity gives an empty key, which names no account and is never stored under.
    static AccountKey forDevice(const QString &deviceId);
    // By the user id; by the lower-cased address when the backend gave no id.
    static AccountKey forEmailAccount(const QString &userId, const QString &email);

    AccountKey() = default;

    bool isEmpty() const { return m_bytes.isEmpty(); }
    const QByteArray &bytes() const { return m_bytes; }
    // Lower-case hexadecimal, 32 characters: the account's folder name.
    QString folderName() const;

    friend bool operator==(const AccountKey &, const AccountKey &) = default;

private:
    static AccountKey hashed(QByteArrayView kind, const QString &identity);

    QByteArray m_bytes;
};
