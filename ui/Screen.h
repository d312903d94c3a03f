#pragma once

// What every wizard screen shares: the grey of the screen area and fields
// that keep to Windows-1252.

class QFrame;

namespace zettlon::ui {

void PrepareScreen(QFrame* screen);

} // namespace zettlon::ui
