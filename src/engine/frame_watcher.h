#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

namespace engine {

// Runs callbacks once after the view's next frame, meaning after a paint pass that really
// painted the view or one of its widgets. While the view is not on screen (its window still
// hidden, or not exposed) no such pass would ever come, so the watcher renders the view once
// into an off-screen image instead: the same layout and paint code, just not flushed to a
// window.
class FrameWatcher final : public QObject
{
public:
    void setView(QWidget *view);
    void runAfterNextFrame(std::function<void()> callback);
    // Marks the whole view dirty so that the next frame repaints all of it.
    void requestFrame();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool viewOnScreen() const;
    void renderOffScreen();
    void frameFinished();
    void watch(bool on);

    QPointer<QWidget> m_view;
    std::vector<std::function<void()>> m_callbacks;
    // Registered while a frame was being finished: they wait for the frame after it.
    std::vector<std::function<void()>> m_laterCallbacks;
    bool m_watching = false;
    bool m_finishQueued = false;
    bool m_offScreenQueued = false;
};

} // namespace engine
