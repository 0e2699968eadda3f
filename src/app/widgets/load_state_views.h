#pragma once

#include <QStackedWidget>

class PlaceholderView;

// The three views of a page that loads what it shows: a centred ring while it loads, the
// failure (a heading, the error's text and a filled retry button), or the page's own content.
// Object names start with the given prefix ("…Loading", "…Error", "…Retry").
class LoadStateViews final : public QStackedWidget
{
    Q_OBJECT

public:
    LoadStateViews(const QString &namePrefix, const QString &failedHeading, const QString &retryLabel, QWidget *content,
                   QWidget *parent = nullptr);

    void showLoading();
    void showFailure(const QString &message);
    void showContent();

signals:
    void retryRequested();

private:
    PlaceholderView *m_failure;
    QWidget *m_content;
};
