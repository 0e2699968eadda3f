#pragma once

class QAbstractButton;

// The three button looks of the screens: filled (the main action of a placeholder), outlined
// (a secondary action beside a field) and text (a quiet action). Colours from the palette in
// force, applied again when the look changes.
namespace ButtonLook {

void makeFilled(QAbstractButton &button);
void makeOutlined(QAbstractButton &button);
void makeText(QAbstractButton &button);

} // namespace ButtonLook
