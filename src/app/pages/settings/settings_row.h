#pragma once

#include "widgets/painted_icon.h"

#include <QAbstractButton>

#include <optional>

class DecorativePicture;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// One row of a settings card: an icon, the title with a subtitle (a text or a control such as
// a slider) under it, and at the end a value, a control and/or a chevron. A tappable row is one
// button (click, Space, Enter); the others only hold their controls. Screen readers hear the
// title, the subtitle and the value together.
class SettingsRow final : public QAbstractButton
{
    Q_OBJECT

public:
    SettingsRow(std::optional<IconShape> icon, const QString &title, QWidget *parent = nullptr);

    void setTitle(const QString &title);
    void setIcon(IconShape icon);
    void setSubtitle(const QString &subtitle);
    void setSubtitleWidget(QWidget *widget);
    // A text at the end (the stored push time, the speed).
    void setValue(const QString &value);
    void setTrailing(QWidget *widget);
    void setChevron(bool chevron);
    // Rows that are not tappable take neither the mouse nor the keyboard themselves.
    void setTappable(bool tappable);
    bool isTappable() const { return m_tappable; }

    QString subtitle() const;
    QString value() const;

protected:
    bool hitButton(const QPoint &pos) const override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void updateAccessibleName();

    QString m_title;
    bool m_tappable = true;
    DecorativePicture *m_icon = nullptr;
    QLabel *m_titleLabel;
    QLabel *m_subtitle;
    QVBoxLayout *m_texts;
    QLabel *m_value;
    QHBoxLayout *m_trailing;
    DecorativePicture *m_chevron;
};
