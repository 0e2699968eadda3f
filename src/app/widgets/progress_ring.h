#pragma once

#include <QVariantAnimation>
#include <QWidget>

#include <optional>

// A round progress indicator: a spinning arc while the progress is unknown, or an arc that
// grows with a known fraction (the pull of a pull-to-refresh). It animates only while shown.
class ProgressRing final : public QWidget
{
    Q_OBJECT

public:
    explicit ProgressRing(int diameter = 36, QWidget *parent = nullptr);

    // None spins; a value from 0 to 1 draws that part of the ring, standing still.
    void setProgress(std::optional<double> fraction);
    std::optional<double> progress() const { return m_fraction; }
    bool isSpinning() const { return m_animation.state() == QAbstractAnimation::Running; }

    // A white disc with a thin border behind the ring, for a ring floating over content.
    void setDisc(bool disc);

    QSize sizeHint() const override { return {m_diameter, m_diameter}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void updateAnimation();

    int m_diameter;
    bool m_disc = false;
    std::optional<double> m_fraction;
    QVariantAnimation m_animation;
};
