// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Text.h"

#include "Cp1252.h"

#include <QFile>

namespace zettlon::ui {

// Texts pass through UTF-16 in both directions, while paths go by the system's native form: wide
// characters on Windows, elsewhere bytes in Qt's file name encoding.
QString FromCp1252(const std::string& text)
{
    return QString::fromStdU16String(Cp1252ToUtf16(text));
}

std::string ToCp1252(const QString& text)
{
    // The view borrows text's own buffer, which outlives the call; the explicit size carries
    // embedded nulls along.
    return Utf16ToCp1252(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), text.size()));
}

QString FromPath(const std::filesystem::path& path)
{
#ifdef _WIN32
    return QString::fromStdWString(path.native());
#else
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
#endif
}

std::filesystem::path ToPath(const QString& path)
{
#ifdef _WIN32
    return std::filesystem::path(path.toStdWString());
#else
    // Must mirror the decodeName in FromPath, or a non-ASCII name could come back as different
    // bytes and name another file.
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

} // namespace zettlon::ui
