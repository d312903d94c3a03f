// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The two texts that core_tests --save-loop saves by turns (Main.cpp), and
// the tests that end it at random check the file against.

#include <string>

inline const std::string& SaveLoopText(int which)
{
    static const std::string texts[2] = {std::string(256 * 1024, '1'), std::string(200 * 1024, '2')};
    return texts[which];
}
