// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Wizard.h"

#include <QWidget>

#include <stdexcept>

TWizard& WizardOf(QWidget* window)
{
    auto* wizard = dynamic_cast<TWizard*>(window);
    if (!wizard)
        throw std::logic_error("Bildschirm ohne Assistenten: " +
                               (window ? window->objectName().toStdString() : std::string("(kein Fenster)")));
    return *wizard;
}
