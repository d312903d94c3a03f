// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Application.h"

int main(int argc, char* argv[])
{
    zettlon::ui::TProgram program(argc, argv);
    return program.Run();
}
