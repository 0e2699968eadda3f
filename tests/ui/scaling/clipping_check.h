#pragma once

#include <QStringList>

class QListView;
class QWidget;

// Finds text that a screen cuts off: every visible label, button, field and self-measuring
// widget under `root` is measured with its own font (and its own word wrap) against the box it
// was given, and every visible child against its parent's area. Text the code elided on purpose
// (it ends in "…") only has to fit as shown. One line per fault, naming the widget.
QStringList clippedWidgets(QWidget *root);

// The same for the painted cards of a brief list: every row is as tall as its card, and every
// text line and badge of the card's layout stays inside its box and the card.
QStringList clippedBriefCards(QListView *list);
