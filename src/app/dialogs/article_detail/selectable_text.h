#pragma once

#include "style/ink.h"
#include "style/relative_font.h"

#include <QTextEdit>

// Read-only plain text that the user can select and copy, shown like a label: no frame, no
// scroll bars, the parent's background, as tall as its text at the given width. Unlike a
// label it breaks a word that is wider than the line (long addresses), so nothing is cut off.
// Its size is relative to the text around it and its colour a role of the palette.
class SelectableText final : public QTextEdit
{
    Q_OBJECT

public:
    explicit SelectableText(const QString &text, RelativeFont::Size size, Ink colour, QWidget *parent = nullptr);

    QString text() const { return toPlainText(); }
    QColor colour() const;

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
};
