#pragma once

#include "engine_linux.h"

#include <QWidget>

#include <functional>
#include <utility>

namespace engine {

// The Linux host's main window: a plain top-level widget whose client area the engine's view
// fills. Closing it tells the host once and then deletes the window.
class TopLevelWindow final : public QWidget
{
public:
    explicit TopLevelWindow(std::function<void()> onClosed);

    void attachContent(QWidget *content);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    std::function<void()> m_onClosed;
};

} // namespace engine
