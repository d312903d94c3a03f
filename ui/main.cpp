// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Application.h"
#include "Unit1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    zettlon::ui::PrepareEnvironment();
    QApplication app(argc, argv);
    zettlon::ui::PrepareApplication(app);
    TForm1 form;
    form.show();
    return app.exec();
}
