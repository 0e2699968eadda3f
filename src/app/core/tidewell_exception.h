#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// Base of the program's own exceptions. Each has a text form (toString) that may be shown
// behind "未知错误：" and never contains a secret.
class TidewellException : public std::exception
{
public:
    virtual QString toString() const = 0;
    const char *what() const noexcept override;

private:
    mutable QByteArray m_what;
};

// A record that could not be read from JSON (wrong type of a value, missing required key).
// The description is English and not meant for people.
class FormatException : public TidewellException
{
public:
    explicit FormatException(QString description)
        : m_description(std::move(description))
    {}
    QString description() const { return m_description; }
    QString toString() const override { return QStringLiteral("FormatException: ") + m_description; }

private:
    QString m_description;
};

// A file or folder that could not be created, written, renamed or deleted.
class FileSystemException : public TidewellException
{
public:
    explicit FileSystemException(QString description)
        : m_description(std::move(description))
    {}
    QString toString() const override { return QStringLiteral("FileSystemException: ") + m_description; }

private:
    QString m_description;
};

// A caller passed a value the operation refuses (for example a misconfigured setting).
class ArgumentException : public TidewellException
{
public:
    explicit ArgumentException(QString message)
        : m_message(std::move(message))
    {}
    QString message() const { return m_message; }
    QString toString() const override { return QStringLiteral("Invalid argument(s): ") + m_message; }

private:
    QString m_message;
};

// The text form of any error: toString() of ours, what() of the others.
QString errorTextForm(const std::exception &error);
