#pragma once

#include <QIcon>
#include <QWidget>

class DecorativePicture;
class QHBoxLayout;
class QLabel;
class QPushButton;

// A centred column that stands in for missing content: a picture (an icon or an emoji), a
// heading, an optional message and a row of buttons.
class PlaceholderView : public QWidget
{
    Q_OBJECT

public:
    explicit PlaceholderView(QWidget *parent = nullptr);

    void setIcon(const QIcon &icon);
    void setEmoji(const QString &emoji);
    void setHeading(const QString &text);
    // Hidden while empty.
    void setMessage(const QString &text);
    QPushButton *addFilledButton(const QString &text);
    QPushButton *addTextButton(const QString &text, const QIcon &icon = QIcon());

    QString heading() const;
    QString message() const;

private:
    DecorativePicture *m_picture;
    QLabel *m_heading;
    QLabel *m_message;
    QHBoxLayout *m_buttons;
};
