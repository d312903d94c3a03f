#pragma once

class QApplication;

namespace zettlon::ui {

// Prepares the application object: its title, German for Qt's own dialogs,
// the design faces.
void PrepareApplication(QApplication& app);

} // namespace zettlon::ui
