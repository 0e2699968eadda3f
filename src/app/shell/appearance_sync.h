#pragma once

#include <QObject>
#include <QThreadPool>
#include <QTimer>

#include <cstdint>
#include <memory>

class AppearancePrefs;
class QWidget;
class SystemColorScheme;
class SystemSettingEvents;

// Ties the program's appearance to this computer: reads the chosen look and text size from the
// data folder when made (before the frame is built, so that the first frame is in the right
// look), follows the system's colour scheme, gives the window's title bar the look in force and
// writes every change back, a moment after the last one, off the window's thread.
class AppearanceSync final : public QObject
{
    Q_OBJECT

public:
    // `root` is the application's root widget: its window's title bar follows the look.
    AppearanceSync(QWidget &root, const QString &dataDirectory);
    ~AppearanceSync() override;

    // How long after a change it is written.
    static constexpr int saveDelayMs = 400;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void saveSoon();
    void save();
    void paintTitleBar();

    QWidget &m_root;
    // The top-level window whose title bar was last given the look (Windows: the host's, once
    // it has adopted the view).
    std::uintptr_t m_titleBarOf = 0;
    std::unique_ptr<AppearancePrefs> m_prefs;
    std::unique_ptr<SystemColorScheme> m_system;
    std::unique_ptr<SystemSettingEvents> m_settingEvents;
    QTimer m_saveTimer;
    // One writer: saves happen in the order they were made.
    QThreadPool m_writer;
};
