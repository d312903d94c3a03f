// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The window's edge: Qt's Unicode strings on one side, the core's
// Windows-1252 texts and the system's paths on the other.

#include <QString>

#include <filesystem>
#include <string>

namespace zettlon::ui {

QString FromCp1252(const std::string& text);
std::string ToCp1252(const QString& text);

QString FromPath(const std::filesystem::path& path);
std::filesystem::path ToPath(const QString& path);

} // namespace zettlon::ui
