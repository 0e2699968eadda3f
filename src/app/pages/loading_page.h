#pragma once

#include <qcoro/qcorotask.h>

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class LoadStateViews;

// A page that shows what it loads from the backend: a centred ring while it loads, the failure
// (a heading, the error's text and a retry button) when the load failed, else its content. The
// page marks where its loads start and end; redraw() shows the state the marks leave.
class LoadingPage : public QWidget
{
    Q_OBJECT

public:
    bool isLoading() const { return m_loading; }
    const std::optional<QString> &error() const { return m_error; }

signals:
    // The page shows a new state.
    void redrawn();

protected:
    // The object names of the views start with `namePrefix` (see LoadStateViews).
    struct Views
    {
        QString namePrefix;
        QString failedHeading;
        QString retryLabel;
    };

    explicit LoadingPage(QWidget *parent);

    // Puts `content` behind the ring and the failure, shows the ring and starts `load`; the
    // retry button starts it again. The end of the page's constructor, once.
    void start(const Views &views, QWidget *content, std::function<QCoro::Task<void>()> load);
    // A load begins: the ring, without an error, from the next redraw on.
    void loadStarted();
    // A load ended: the failure's text, or none for the content, from the next redraw on.
    void loadEnded(std::optional<QString> failure);
    // Shows the ring, the failure, or the content brought up to date by updateContent, and
    // says so (redrawn).
    void redraw();

private:
    virtual void updateContent() = 0;

    LoadStateViews *m_views = nullptr;
    bool m_loading = true;
    std::optional<QString> m_error;
};
