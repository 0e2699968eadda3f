#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

// The bar above the page: the destination's title on the left; on the right the fullscreen
// button (its icon and tooltip follow the fullscreen state) and, where the page has one, the
// refresh button; a 2-pixel accent line runs along the bottom.
class AppBar final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kToolbarHeight = 56;
    static constexpr int kAccentLineHeight = 2;

    explicit AppBar(QWidget *parent = nullptr);

    QString title() const;
    void setTitle(const QString &title);

    bool isFullscreen() const { return m_fullscreen; }
    void setFullscreen(bool fullscreen);

    void setRefreshVisible(bool visible);

    QToolButton *fullscreenButton() const { return m_fullscreenButton; }
    QToolButton *refreshButton() const { return m_refreshButton; }

signals:
    void fullscreenRequested();
    void refreshRequested();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_title = nullptr;
    QToolButton *m_fullscreenButton = nullptr;
    QToolButton *m_refreshButton = nullptr;
    bool m_fullscreen = false;
};
