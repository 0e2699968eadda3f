#pragma once

#include "core/data_dir.h"
#include "core/onboarding_prefs.h"

#include <qcoro/qcorotask.h>

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;
class QScrollArea;
class WelcomeProgress;
struct WelcomeSlide;

// The three-slide welcome tutorial: the verification labels, the knowledge graph, the
// subscriptions. "下一步" moves on and on the last slide reads "开始看日报" and closes it;
// "稍后再看" and Esc close it from any slide. There is no way back. A click beside it does
// nothing (open it with QDialog::open: window-modal, no DismissBarrier).
class WelcomeDialog final : public QDialog
{
    Q_OBJECT

public:
    static constexpr int slideCount = 3;
    // At most this wide, and kept this far from the sides and from the top and bottom of its
    // window; the content scrolls when the window is too low to show it whole.
    static constexpr int maxWidth = 560;
    static constexpr int sideMargin = 24;
    static constexpr int verticalMargin = 40;

    explicit WelcomeDialog(QWidget *parent = nullptr);

    int slideIndex() const { return m_index; }
    // Shows the next slide; on the last one, closes the dialog (accepted).
    void next();

    void setVisible(bool visible) override;

signals:
    void slideChanged(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showSlide(int index);
    void fill(const WelcomeSlide &slide);
    // Draws the slide's badge for the pixel ratio of the monitor the dialog is on.
    void drawBadge();
    // Sizes the dialog for its window (or screen), tall enough for the longest slide.
    void fitToWindow();

    int m_index = 0;
    QScrollArea *m_scroll;
    QWidget *m_content;
    WelcomeProgress *m_progress;
    QPushButton *m_skip;
    QLabel *m_badge;
    QLabel *m_step;
    QLabel *m_title;
    QLabel *m_body;
    std::array<QLabel *, 3> m_points{};
    QPushButton *m_next;
};

// Shows the tutorial window-modally over the window of `context`, waits until it is closed in
// any way, then records it as seen. Starts at the first slide every time.
QCoro::Task<void> showWelcomeDialog(QWidget *context,
                                    OnboardingPrefs prefs = OnboardingPrefs(DataDir::defaultDirectory()));
