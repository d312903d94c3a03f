// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <stdexcept>
#include <string>

namespace zettlon {

// The one failure type of the program. The message is UTF-8 and is the exact
// text the user reads; the window program's central handler adds the final
// full stop where one is due.
class EZettlonError : public std::runtime_error {
public:
    explicit EZettlonError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace zettlon
