#pragma once

#include <QString>

// A newer Windows build than the running one, as the update manifest announces it: what the
// update dialog shows and where its download button leads.
class WindowsUpdate final
{
public:
    WindowsUpdate(QString version, QString url, QString notes)
        : m_version(std::move(version))
        , m_url(std::move(url))
        , m_notes(std::move(notes))
    {}

    // Never empty, as the manifest gives it.
    QString version() const { return m_version; }
    // Never empty: the download address.
    QString url() const { return m_url; }
    // Release notes; may be empty.
    QString notes() const { return m_notes; }

private:
    QString m_version;
    QString m_url;
    QString m_notes;
};
