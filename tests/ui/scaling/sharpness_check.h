#pragma once

#include <QStringList>

class QWidget;

// Finds pictures that are resampled when drawn: a label's pixmap or a button's icon made for
// another pixel ratio than the widget's (a bitmap drawn at 1x on a 2x screen is blurred, one
// made too large is softened). One line per fault, naming the widget.
QStringList blurryPictures(QWidget *root);
